// The Windows virtual-key codes the numeric edit decides on, the same in
// every view: a Win32 view gets them from the system, others translate.
#pragma once

namespace kvwexel {

namespace vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Clear = 0x0C;
constexpr int Return = 0x0D;
// Shift, Control and Menu are the codes that do not tell the left key from the right one.
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12;  // Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
// The keypad sends the codes of the paging, arrow, Insert and Delete keys too while NumLock is
// off, so these do not prove which block was pressed.
constexpr int Prior = 0x21;
constexpr int Next = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Select = 0x29;
constexpr int Print = 0x2A;
constexpr int Execute = 0x2B;
constexpr int Snapshot = 0x2C;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Help = 0x2F;
// Letter codes equal the upper-case ASCII characters, and the digits of the main row equal '0' to
// '9', so code may compare with character literals.
constexpr int LetterA = 0x41;  // 'A'..'Z' follow
constexpr int LeftWin = 0x5B;
constexpr int RightWin = 0x5C;
constexpr int Apps = 0x5D;
constexpr int Sleep = 0x5F;
// The last keypad digit is Numpad0 + 9 = 0x69, just before Multiply.
constexpr int Numpad0 = 0x60;  // keypad 0..9 follow
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
// F24 is 0x70 + 23 = 0x87.
constexpr int F1 = 0x70;  // F1..F24 follow
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;
constexpr int VolumeMute = 0xAD;
constexpr int VolumeDown = 0xAE;
constexpr int VolumeUp = 0xAF;
constexpr int MediaNext = 0xB0;
constexpr int MediaPrevious = 0xB1;
constexpr int MediaStop = 0xB2;
constexpr int MediaPlay = 0xB3;
constexpr int LaunchMail = 0xB4;
constexpr int LaunchMedia = 0xB5;
constexpr int LaunchApp1 = 0xB6;
constexpr int LaunchApp2 = 0xB7;
// The characters noted at the numbered Oem keys are those of a US keyboard; other layouts put
// other characters there. OemPlus, OemComma, OemMinus and OemPeriod keep their character in all
// layouts.
constexpr int Oem1 = 0xBA;  // ;:
constexpr int OemPlus = 0xBB;  // =+
constexpr int OemComma = 0xBC;  // ,<
constexpr int OemMinus = 0xBD;  // -_
constexpr int OemPeriod = 0xBE;  // .>
constexpr int Oem2 = 0xBF;  // /?
constexpr int Oem3 = 0xC0;  // `~
constexpr int Oem4 = 0xDB;  // [{
constexpr int Oem5 = 0xDC;  // \|
constexpr int Oem6 = 0xDD;  // ]}
constexpr int Oem7 = 0xDE;  // '"
// Stands for a key that an input method has taken for itself.
constexpr int ProcessKey = 0xE5;
}  // namespace vk

}  // namespace kvwexel
