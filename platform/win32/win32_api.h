// The Windows headers with the wide (UTF-16) API and without the macros
// that collide with ordinary names.
#pragma once
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include "platform/core/os/win32/windows_api.h"
