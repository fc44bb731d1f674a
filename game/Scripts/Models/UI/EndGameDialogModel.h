#pragma once
// The end game dialog's behaviour: it has nothing to do; the menu controller switches its object.
#include "engine/core/Component.h"

class EndGameDialogModel : public engine::BehaviourOf<EndGameDialogModel> {};
