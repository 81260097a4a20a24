#pragma once

/// This build's id ("0.1-1a2b3c4"): recordings name it, and a replay refuses another build's.
const char* BuildId();
