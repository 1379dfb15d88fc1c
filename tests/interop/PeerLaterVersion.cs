// Compiled into a second copy of the peer: a later build of the game, whose library carries another version.
// The save it writes names "QuilloGolf, Version=3.2.1.0" on its class records and inside its generic types.
[assembly: System.Reflection.AssemblyVersion("3.2.1.0")]
