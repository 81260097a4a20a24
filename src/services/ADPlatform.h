#pragma once

/// The ad networks the platform table can describe.
enum class ADPlatform { None = 0, EngineAds = 1, Union = 2, AnyThink = 3 };

/// The value's name ("AnyThink").
const char* ToString(ADPlatform platform);
