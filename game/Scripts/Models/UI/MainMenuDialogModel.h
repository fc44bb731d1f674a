#pragma once
// The main menu dialog's behaviour. The menu controller switches its object on and off; the back
// key that ends the app from the main menu comes with the back-key handling.
#include "engine/core/Component.h"

class MainMenuDialogModel : public engine::BehaviourOf<MainMenuDialogModel> {};
