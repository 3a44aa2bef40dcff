-- Tuning of the demo.
return {
    title = "Orn demo",
    version = "1.0",
    playFrames = 90,
    reportEvery = 30,
    hero = { name = "Aria", speed = 1.5 },
}
