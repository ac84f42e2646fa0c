// The game: its state record, start-up, shutdown and the per-frame update.
// Called by the shell's loop (init once, frame per pass, shutdown once).
#pragma once

// Starts the display and loads everything the game shows and plays.
// Returns 1 when ready, 0 when it had to give up (the reason is printed).
int game_init();

// One frame of the game. Returns 1.
int game_frame();

// Releases everything game_init made and shuts the engine layers down. Returns 1.
int game_shutdown();
