#pragma once

class Engine;

// The game engine's modules, in the order every frame calls them:
//   services  first at frame begin, so timers and ads move before the UI reads input
//   physics   the fixed steps and their contacts
//   animation after LateUpdate, writing the poses ...
//   audio     (end of frame: playing sources move on by the frame's real time)
//   render    ... that camera brains then read; end of frame after audio
//   ui        input at frame begin, after the services; canvases last after LateUpdate
// A windowed engine also gets the sound device and rumble here.
void InstallStandardModules(Engine& engine);
