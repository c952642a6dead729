#pragma once
// Sets up a new world's engine layers, each once, in the order they take part in the frame
// (World.h): the UI's pointer events, physics, the lists the front end draws and plays, and
// the scene manager. Every world the game or a test plays in is set up this way; a bare World
// has none of them and serves tests of the object model alone.

namespace platform {

class World;

void InstallEngineSystems(World& world);

}  // namespace platform
