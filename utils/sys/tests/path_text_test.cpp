// Path texts cut at their separators and folded, by both rules on either
// system.
#include "sys/path_text.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(PathText, BothSeparatorsCutOnLinux) {
    // The rule is an argument and not taken from the system, so both sets of rules can be tested
    // on either one.
    const PathRule linux = PathRule::Linux;
    EXPECT_EQ(BeforeLastSeparator("C:\\a\\b.map", linux), "C:\\a");
    EXPECT_EQ(BeforeLastSeparator("/home/u/b.map", linux), "/home/u");
    EXPECT_EQ(BeforeLastSeparator("/home/u\\b.map", linux), "/home/u");
    // Without a separator, BeforeLastSeparator and AfterLastSeparator both return the whole text,
    // so the two results cannot simply be joined again.
    EXPECT_EQ(BeforeLastSeparator("b.map", linux), "b.map");
    EXPECT_EQ(AfterLastSeparator("C:\\maps\\set", linux), "set");
    EXPECT_EQ(AfterLastSeparator("/maps/set", linux), "set");
    // After a closing separator nothing is left, so a folder path must lose it before its name is
    // asked for.
    EXPECT_EQ(AfterLastSeparator("C:\\maps\\set\\", linux), "");
    EXPECT_EQ(AfterLastSeparator("set", linux), "set");
    // Keeps the separator itself, so a name can be appended directly. Without any separator the
    // result is empty, unlike that of BeforeLastSeparator.
    EXPECT_EQ(ThroughLastSeparator("C:\\KVtools", linux), "C:\\");
    EXPECT_EQ(ThroughLastSeparator("/opt/kv/tools", linux), "/opt/kv/");
    EXPECT_EQ(ThroughLastSeparator("tools", linux), "");
}

TEST(PathText, OnlyTheBackslashCutsOnWindows) {
    const PathRule windows = PathRule::Windows;
    EXPECT_EQ(BeforeLastSeparator("C:\\a\\b.map", windows), "C:\\a");
    // The last backslash stands before "c/d.map"; the slashes on both sides of it are passed over
    // as ordinary characters.
    EXPECT_EQ(BeforeLastSeparator("C:\\a/b\\c/d.map", windows), "C:\\a/b");
    EXPECT_EQ(BeforeLastSeparator("\\\\server\\share\\m.map", windows), "\\\\server\\share");
    EXPECT_EQ(AfterLastSeparator("C:\\maps\\my/set", windows), "my/set");
    EXPECT_EQ(AfterLastSeparator("/maps/set", windows), "/maps/set");
    EXPECT_EQ(ThroughLastSeparator("C:\\KVtools", windows), "C:\\");
    EXPECT_EQ(ThroughLastSeparator("D:/kv/tools", windows), "");
    EXPECT_TRUE(IsPathSeparator('\\', windows));
    EXPECT_FALSE(IsPathSeparator('/', windows));
}

// Text typed by a user has to pass through UserPathText before the Windows cutting functions see
// it, since those do not cut at '/'. Linux paths stay untouched, even their backslashes.
TEST(PathText, SlashesOfAUserPathBecomeBackslashesOnWindowsOnly) {
    struct Case {
        PathRule rule;
        const char* given;
        const char* ready;
    } cases[] = {
        {PathRule::Windows, "C:/Users/me/maps/set2", "C:\\Users\\me\\maps\\set2"},
        {PathRule::Windows, "C:\\maps/set 2/", "C:\\maps\\set 2\\"},
        {PathRule::Windows, "//srv/share/maps", "\\\\srv\\share\\maps"},
        {PathRule::Windows, "maps\\x.map", "maps\\x.map"},
        {PathRule::Windows, "", ""},
        {PathRule::Linux, "/home/u/maps/set2", "/home/u/maps/set2"},
        {PathRule::Linux, "C:\\maps/set", "C:\\maps/set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(UserPathText(c.given, c.rule), c.ready);
    }
    // Ready, the Windows rules cut where the user meant.
    EXPECT_EQ(AfterLastSeparator(UserPathText("C:/Users/me/maps/set2", PathRule::Windows), PathRule::Windows), "set2");
    // The order matters: with its slashes still in place, "maps/../set" would count as one part
    // and its ".." would not be folded.
    EXPECT_EQ(AbsolutePathText(UserPathText("maps/../set", PathRule::Windows), "C:\\kv", PathRule::Windows),
              "C:\\kv\\set");
}

// A relative path is joined to the folder and then folded. Surplus ".." parts stop at the root:
// three of them from /home/u give "/", and three from C:\kv still give C:\set. On Windows a path
// with a drive or a leading backslash comes back as given, with its ".." parts unfolded, and so
// does an empty one.
TEST(PathText, RelativePathsAreTakenFromTheFolder) {
    struct Case {
        PathRule rule;
        const char* path;
        const char* folder;
        const char* absolute;
    };
    const Case cases[] = {
        {PathRule::Linux, "maps/x.map", "/home/u", "/home/u/maps/x.map"},
        {PathRule::Linux, "../set", "/home/u/maps", "/home/u/set"},
        {PathRule::Linux, "/abs/x.map", "/home/u", "/abs/x.map"},
        {PathRule::Linux, "a//./b/", "/", "/a/b/"},
        {PathRule::Linux, "../../..", "/home/u", "/"},
        {PathRule::Linux, "maps\\x.map", "/home/u", "/home/u/maps\\x.map"},  // separators as written
        {PathRule::Windows, "maps\\x.map", "C:\\Users\\u", "C:\\Users\\u\\maps\\x.map"},
        {PathRule::Windows, ".\\set", "C:\\", "C:\\set"},
        {PathRule::Windows, "..\\..\\set", "C:\\kv\\maps", "C:\\set"},
        {PathRule::Windows, "..\\..\\..\\set", "C:\\kv", "C:\\set"},
        {PathRule::Windows, "set 50%\\a & b", "\\\\srv\\share\\maps", "\\\\srv\\share\\maps\\set 50%\\a & b"},
        {PathRule::Windows, "a/../b", "C:\\kv", "C:\\kv\\a/../b"},                    // '/' is an ordinary character
        {PathRule::Windows, "D:\\maps\\..\\x.map", "C:\\kv", "D:\\maps\\..\\x.map"},  // not relative: as given
        {PathRule::Windows, "D:x.map", "C:\\kv", "D:x.map"},
        {PathRule::Windows, "\\maps\\x.map", "C:\\kv", "\\maps\\x.map"},
        {PathRule::Windows, "\\\\srv\\share\\x.map", "C:\\kv", "\\\\srv\\share\\x.map"},
        {PathRule::Windows, "", "C:\\kv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The folder must be absolute for the result to be so, as it is in each row here.
        EXPECT_EQ(AbsolutePathText(c.path, c.folder, c.rule), c.absolute);
    }
}

// Each ".." removes the part before it, so "/a/b/./c/../" ends as "/a/b/". At a root a surplus
// ".." vanishes, but in a relative path it stays, as in "../../y", because the folder above is not
// known from the text. In "a\\..\\C:x" the leftover gains a ".\\" in front; a bare "C:x" would be
// read as a path on drive C.
TEST(PathText, FoldingKeepsTheRootAndTheSeparatorsWritten) {
    const struct {
        PathRule rule;
        const char* path;
        const char* folded;
    } cases[] = {
        {PathRule::Linux, "/a//b/./c/../", "/a/b/"},
        {PathRule::Linux, "/..", "/"},
        {PathRule::Linux, "//x/./y", "/x/y"},
        {PathRule::Linux, "/a\\..\\b", "/b"},
        {PathRule::Linux, "./a", "a"},
        {PathRule::Windows, "\\\\srv\\share\\..\\x", "\\\\srv\\x"},
        {PathRule::Windows, "C:\\a\\..\\..\\b\\", "C:\\b\\"},
        // A relative path stays relative, and ".." takes away only what it
        // names: neither a root nor a drive appears.
        {PathRule::Linux, ".//x", "x"},
        {PathRule::Linux, "./", ""},
        {PathRule::Linux, "a/../", ""},
        {PathRule::Linux, "a/../b", "b"},
        {PathRule::Linux, "../../x/../y", "../../y"},
        {PathRule::Windows, "..\\\\x", "..\\x"},
        {PathRule::Windows, "a\\..\\C:x", ".\\C:x"},
        {PathRule::Windows, "C:a\\..\\..", "C:a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldDotParts(c.path, c.rule), c.folded) << c.path;
    }
}

// These two take no rule and cut at the last slash of either kind. Unlike BeforeLastSeparator,
// FolderName is empty when there is no slash. It is also empty for "/top", so the root is lost and
// folder plus base do not always rebuild the path.
TEST(PathText, BaseAndFolderNamesCutAtEitherSlash) {
    const struct {
        const char* path;
        const char* folder;
        const char* base;
    } cases[] = {
        {"data/./tables/items.vsc", "data/./tables", "items.vsc"},
        {"data/.\\maps\\base1.bsp", "data/.\\maps", "base1.bsp"},
        {"colormap.bmp", "", "colormap.bmp"},
        {"/top", "", "top"},
        {"gfx/", "gfx", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderName(c.path), c.folder) << c.path;
        EXPECT_EQ(BaseName(c.path), c.base) << c.path;
    }
}

}  // namespace
}  // namespace sys
