// The controls of both dialogs by their template ids, which the Win32
// resource script gives them too.
#pragma once

#include "kv_wexel/dialogs/model/dialog_view.h"

namespace kvwexel {

namespace main_ids {
constexpr ControlId MapFile = 1012;
constexpr ControlId BrowseMapFile = 1001;  // the default button
constexpr ControlId FullArghRadButton = 1002;  // the compile types follow
constexpr ControlId FullQrad3Button = 1003;
constexpr ControlId FastArghRadButton = 1004;
constexpr ControlId FastQrad3Button = 1005;
constexpr ControlId RelightArghRadButton = 1006;
constexpr ControlId RelightQrad3Button = 1007;
constexpr ControlId EntitiesOnlyButton = 1008;
constexpr ControlId LeakTestButton = 1016;
constexpr ControlId Start = 1009;
constexpr ControlId RadScale = 1013;
constexpr ControlId RadBounces = 1014;
constexpr ControlId MapFolder = 1017;
constexpr ControlId BrowseMapFolder = 1018;
constexpr ControlId OpenInExplorer = 1019;
constexpr ControlId MakeWals = 1020;
constexpr ControlId GameDir = 1021;
constexpr ControlId MapsDir = 1022;
constexpr ControlId BrowseGameDir = 1023;
constexpr ControlId BrowseMapsDir = 1024;
constexpr ControlId ModDir = 1025;
constexpr ControlId BrowseModDir = 1026;
constexpr ControlId Threads = 1027;
constexpr ControlId SurfaceChop = 1032;
constexpr ControlId ThreadsSpin = 1034;
constexpr ControlId SurfaceChopSpin = 1035;
constexpr ControlId RadScaleSpin = 1036;
constexpr ControlId RadBouncesSpin = 1037;
constexpr ControlId AdvancedOptions = 1107;
constexpr ControlId ConfigureAndCopyFiles = 1117;
}  // namespace main_ids

// The compile-type radio buttons in the group's order: button i is type i.
inline constexpr ControlId kCompileTypeButtons[] = {
    main_ids::FullArghRadButton,    main_ids::FullQrad3Button,    main_ids::FastArghRadButton,
    main_ids::FastQrad3Button,      main_ids::RelightArghRadButton, main_ids::RelightQrad3Button,
    main_ids::EntitiesOnlyButton,   main_ids::LeakTestButton,
};

namespace advanced_ids {
constexpr ControlId ResetDefaults = 1106;
}  // namespace advanced_ids

}  // namespace kvwexel
