// <windows.h> for the Windows side, without what collides with the core:
// its min/max and near/far macros, and ReplaceFile (a macro for
// ReplaceFileW) that would rename os::ReplaceFile.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef ReplaceFile
#undef near
#undef far
