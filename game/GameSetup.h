#pragma once
// What the command line needs from the game: its scenes and the ways into them.

// Registers the menu (0) and level (1) scenes.
void RegisterGameScenes();
// Builds the menu scene, the first scene of every run.
void StartMenu();
// As if level N (1 to 30) or a duel had been chosen in the menu.
void StartLevelFromCommandLine(int level);
void StartDuelFromCommandLine();
