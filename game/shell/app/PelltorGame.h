#pragma once
// The application's game class. It adds nothing: the application keeps one to reach the
// class-wide Run and Shutdown, while the game that serves is the one the launcher makes.

#include "game/shell/app/VelmorGame.h"

class PelltorGame : public VelmorGame {};
