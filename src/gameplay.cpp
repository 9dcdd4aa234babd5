// The game's subsystems are object libraries linked together as purrfall_gameplay; this file gives the
// library a source of its own even before any subsystem exists.
