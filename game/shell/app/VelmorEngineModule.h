#pragma once
// The engine's module initialiser: brings every module below the game into a usable state, each
// exactly once, in dependency order. Later calls do nothing and return 0.

int EngineModuleInit();
