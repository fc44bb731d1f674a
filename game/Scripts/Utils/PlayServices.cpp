#include "Scripts/Utils/PlayServices.h"

void PlayServices::ScorePost(int _score, std::string_view _id) {
  posted_.push_back({_score, std::string(_id)});
}
