#pragma once
// The menu's adverts: the Adsmnger object, set up from the advert network's settings, and the
// shop's advert buttons.
#include "engine/core/GameObject.h"

namespace menu_scene {

// Adsmnger on an object of its own; it also asks for the first rewarded advert on the menu's first
// frame, so the shop's button is ready by the time the shop is opened.
void BuildAdverts();

// Into the shop's advert row: "RewardedAdButton" ("watch an advert: 10 coins", ShowRewardedAd,
// greyed while no rewarded advert is ready) and "InterstitialAdButton" (ShowInterstitialAd). Each
// time the row shows (the shop opens) a rewarded advert is requested unless one is ready or coming.
void BuildShopAdvertRow(engine::GameObject& row);

}  // namespace menu_scene
