#pragma once
// Player: who won a memory game. The opponent is the clock: a game that is not won counts as the AI's.

enum class Player { Human = 0, AI = 1, None = -1 };
