// The controls of both dialogs by their template ids. The resource script of
// the Win32 view includes this file as well, so each id is written once, here.
// Resource ids are the one kind of macro in the tree: the resource compiler
// reads no C++.
#pragma once

// The main window.
#define IDC_BROWSE_MAP_FILE 1001  // the default button
#define IDC_FULL_ARGHRAD 1002     // the compile types, in the group's order
#define IDC_FULL_QRAD3 1003
#define IDC_FAST_ARGHRAD 1004
#define IDC_FAST_QRAD3 1005
#define IDC_RELIGHT_ARGHRAD 1006
#define IDC_RELIGHT_QRAD3 1007
#define IDC_ENTITIES_ONLY 1008
#define IDC_LEAK_TEST 1016
#define IDC_START 1009
#define IDC_MAP_FILE 1012
#define IDC_RAD_SCALE 1013
#define IDC_RAD_BOUNCES 1014
#define IDC_MAP_FOLDER 1017
#define IDC_BROWSE_MAP_FOLDER 1018
#define IDC_OPEN_IN_EXPLORER 1019
#define IDC_MAKE_WALS 1020
#define IDC_GAME_DIR 1021
#define IDC_MAPS_DIR 1022
#define IDC_BROWSE_GAME_DIR 1023
#define IDC_BROWSE_MAPS_DIR 1024
#define IDC_MOD_DIR 1025
#define IDC_BROWSE_MOD_DIR 1026
#define IDC_THREADS 1027
#define IDC_SURFACE_CHOP 1032
#define IDC_THREADS_SPIN 1034
#define IDC_SURFACE_CHOP_SPIN 1035
#define IDC_RAD_SCALE_SPIN 1036
#define IDC_RAD_BOUNCES_SPIN 1037
#define IDC_ADVANCED_OPTIONS 1107
#define IDC_CONFIGURE_AND_COPY 1117

// The advanced compile options: each edit or check box is named after the
// setting it shows.
#define IDC_ADV_THREADS 1108
#define IDC_ADV_THREADS_SPIN 1109
#define IDC_ADV_VERBOSE 1041
#define IDC_ADV_VERBOSE_LOGGED 1042
#define IDC_ADV_SURFACE_CHOP 1110
#define IDC_ADV_SURFACE_CHOP_SPIN 1114
#define IDC_ADV_OLD_BOUNDS 1111
#define IDC_ADV_VERBOSE_ENTS 1112
#define IDC_ADV_VERBOSE_BRUSHES 1113
#define IDC_ADV_NO_WELD 1047
#define IDC_ADV_NO_CSG 1048
#define IDC_ADV_NO_SHARE 1049
#define IDC_ADV_NOT_JUNC 1050
#define IDC_ADV_NO_WATER 1051
#define IDC_ADV_NO_OPT 1052
#define IDC_ADV_NO_PRUNE 1053
#define IDC_ADV_NO_MERGE 1054
#define IDC_ADV_NO_SUBDIV 1055
#define IDC_ADV_NO_DETAIL 1056
#define IDC_ADV_FULL_DETAIL 1057
#define IDC_ADV_NO_HINTS 1058
#define IDC_ADV_QBSP_GLVIEW 1046
#define IDC_ADV_VIS_NO_SORT 1045
#define IDC_ADV_RAD_BOUNCES 1072
#define IDC_ADV_RAD_BOUNCES_SPIN 1073
#define IDC_ADV_RAD_CHOP 1115
#define IDC_ADV_RAD_CHOP_SPIN 1116
#define IDC_ADV_RAD_SCALE 1071
#define IDC_ADV_RAD_SCALE_SPIN 1074
#define IDC_ADV_RAD_SURF_SCALE 1075
#define IDC_ADV_RAD_SURF_SCALE_SPIN 1076
#define IDC_ADV_RAD_ENT_SCALE 1077
#define IDC_ADV_RAD_ENT_SCALE_SPIN 1078
#define IDC_ADV_RAD_AMBIENT 1095
#define IDC_ADV_RAD_AMBIENT_SPIN 1096
#define IDC_ADV_RAD_MAXLIGHT 1097
#define IDC_ADV_RAD_MAXLIGHT_SPIN 1098
#define IDC_ADV_RAD_EXTRA 1066
#define IDC_ADV_RAD_NO_PVS 1068
#define IDC_ADV_RAD_DUMP_PATCHES 1094
#define IDC_ADV_RAD_GLVIEW 1067
#define IDC_ADV_BUGGED_COLORS 1085
#define IDC_ADV_RAD_CHOP_SKY 1086
#define IDC_ADV_RAD_CHOP_SKY_SPIN 1087
#define IDC_ADV_RAD_CHOP_WARP 1088
#define IDC_ADV_RAD_CHOP_WARP_SPIN 1089
#define IDC_ADV_RAD_CHOP_LIGHT 1090
#define IDC_ADV_RAD_CHOP_LIGHT_SPIN 1091
#define IDC_ADV_RAD_CHOP_CURVE 1092
#define IDC_ADV_RAD_CHOP_CURVE_SPIN 1093
#define IDC_ADV_RAD_AMBIENT_ABS 1099
#define IDC_ADV_RAD_AMBIENT_ABS_SPIN 1100
#define IDC_ADV_RAD_MAXLIGHT_ABS 1101
#define IDC_ADV_RAD_MAXLIGHT_ABS_SPIN 1102
#define IDC_ADV_RAD_RADMIN 1103
#define IDC_ADV_RAD_RADMIN_SPIN 1105
#define IDC_ADV_RAD_NO_COLOR 1069
#define IDC_ADV_RAD_NO_COLOR_U 1070
#define IDC_ADV_RAD_NO_MINLIMIT 1079
#define IDC_ADV_RAD_NO_BMODLIGHT 1080
#define IDC_ADV_RAD_NO_STOPBLEED 1081
#define IDC_ADV_RAD_NO_CURVE 1082
#define IDC_ADV_RAD_NO_SPLOTCHFIX 1083
#define IDC_ADV_RAD_ONLY_BOUNCE 1084
#define IDC_ADV_RESET_DEFAULTS 1106

#ifndef RC_INVOKED

namespace kvwexel {

// A control's id in its dialog's template.
using ControlId = int;

// The ids every dialog's OK and Cancel buttons have (the system's IDOK and
// IDCANCEL).
inline constexpr ControlId kOkButton = 1;
inline constexpr ControlId kCancelButton = 2;

// The compile-type radio buttons in the group's order: button i is type i.
inline constexpr ControlId kCompileTypeButtons[] = {
    IDC_FULL_ARGHRAD,    IDC_FULL_QRAD3,    IDC_FAST_ARGHRAD,  IDC_FAST_QRAD3,
    IDC_RELIGHT_ARGHRAD, IDC_RELIGHT_QRAD3, IDC_ENTITIES_ONLY, IDC_LEAK_TEST,
};

}  // namespace kvwexel

#endif
