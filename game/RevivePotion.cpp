#include "RevivePotion.h"

#include "Scripts/Controllers/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RevivePotion::OnEnable() {
  canrevive = true;
  timedec = 3;
  if (ReviveImage) ReviveImage->SetFillAmount(1);
}

void RevivePotion::Update() {
  const float dt = engine::Time::deltaTime();
  if (ReviveImage) ReviveImage->SetFillAmount(ReviveImage->fillAmount() - 0.4f * dt);
  timedec -= dt;
  if (timedec <= 0) {
    canrevive = false;
    gameObject().SetActive(false);
  }
}

void RevivePotion::OnDisable() {
  if (canrevive) return;
  GameManager& game = GameManager::Instance();
  game.isrevive = true;
  game.GameOver();
}
