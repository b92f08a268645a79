// The operations the clock is written against: windows and their units, the
// animation box, the popup menu, the list box, files, ini items, numbers,
// time and the program's life cycle. The clock includes this header alone.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/lifecycle.h"
#include "platform/core/memory.h"
#include "platform/core/owned.h"
#include "platform/core/text.h"
#include "platform/core/time_source.h"

namespace platform {

// One unit of a loaded window: (window id, unit id). Unit 0 is the window.
struct UnitRef {
  int window = 0;
  int unit = 0;
  friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

using ObjectId = std::int32_t;   // per box, from 1; 0 no object
using Colour = std::int64_t;     // 0x00BBGGRR

// ---- Life cycle -------------------------------------------------------
void InitRuntime();                   // fatal "载入窗口模板数据段出错!" on a broken definition
void LoadStartWindow(int windowId);   // fatal "载入启动窗口失败"
void RunMessageLoop();                // returns when the last window has closed
Text GetProgramDir();                 // the executable's directory, "\" separators, no trailing "\"

// ---- Windows and units --------------------------------------------------
// Omitted values keep the present ones.
void MoveUnit(UnitRef unit, std::optional<int> left, std::optional<int> top,
              std::optional<int> width, std::optional<int> height);
// Loads a window from its definition; its Created handler runs before it is
// shown. A modal load returns when the window has been destroyed.
bool LoadWindow(UnitRef window, bool modal);
// Flags a window for closing and posts the request; returns at once.
void DestroyUnit(UnitRef unit, std::optional<bool> atOnce = std::nullopt);

// The properties the clock reads and writes, one tag type each.
struct CheckedProperty {};           // a menu item's tick: 1 or 0
struct CurrentSelectionProperty {};  // a list box's selected entry, -1 none
struct BackgroundPictureProperty {}; // "背景图片" of an animation box
inline constexpr CheckedProperty Checked{};
inline constexpr CurrentSelectionProperty CurrentSelection{};
inline constexpr BackgroundPictureProperty BackgroundPicture{};

int ReadUnitProperty(UnitRef unit, CheckedProperty);
void WriteUnitProperty(UnitRef unit, CheckedProperty, std::int64_t value);
int ReadUnitProperty(UnitRef unit, CurrentSelectionProperty);
void WriteUnitProperty(UnitRef unit, CurrentSelectionProperty, std::int64_t value);
PictureBytes ReadUnitProperty(UnitRef unit, BackgroundPictureProperty);
void WriteUnitProperty(UnitRef unit, BackgroundPictureProperty, ByteView value);

// Cuts the window to the picture's pixels that are not the transparent
// colour (omitted: white). False, and no change, for bytes that are no face.
bool SetWindowShape(UnitRef window, ByteView picture, std::optional<Colour> transparent = std::nullopt);

// ---- Animation box -------------------------------------------------------
ObjectId CreateObject(UnitRef box, UnitRef objectTemplate, int left, int top, bool visible = true);
void SetObjectPicture(UnitRef box, ObjectId object, ByteView picture,
                      std::optional<Colour> transparent = std::nullopt);
void SetObjectAngle(UnitRef box, ObjectId object, int degrees);
bool AutoRotateObject(UnitRef box, ObjectId object, int step, int interval,
                      std::optional<int> total, std::optional<int> duration);
bool ObjectExists(UnitRef box, ObjectId object);

// ---- Menu and list box ---------------------------------------------------
// Omitted x and y: 3 pixels right of and below the pointer.
void PopupMenu(UnitRef window, UnitRef menu, std::optional<int> x = std::nullopt,
               std::optional<int> y = std::nullopt);
int ListAddItem(UnitRef list, std::string_view text);
int ListCount(UnitRef list);
Text ListItemText(UnitRef list, int index);

// ---- Files, directories, ini items, numbers --------------------------------
// Clock paths are GBK with "\" separators; the platform maps them onto the
// file system.
PictureBytes ReadFileBytes(std::string_view path);
// The GBK-aware test of a path's last character: a double-byte character
// whose second byte is 0x5C is not a "\".
bool EndsWithBackslash(std::string_view gbk);

// A directory search in progress.
class FindHandle {
 public:
  FindHandle();
  ~FindHandle();
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  struct State;
  State* state = nullptr;
};
// A non-empty pattern starts a new search; an empty one continues it.
Text FindFile(std::string_view pattern, int attributeMask, int filesOnly, FindHandle& handle);
void CloseFind(FindHandle& handle);
inline constexpr int kAttributeDirectory = 16;

Text ReadIniItem(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view defaultValue);
bool WriteIniItem(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);

double ToNumber(std::string_view text);
Text ToText(std::int32_t value);
// A double becomes one of the clock's integers: truncated toward zero into 64
// bits, the low 32 bits kept; out of range or not a number gives 0.
std::int32_t ToInteger(double value);

}  // namespace platform
