// The window message numbers both wizards post, the same in every program.
#pragma once

constexpr unsigned MSG_AFTER_INIT = 137;        // main window → itself, once
constexpr unsigned MSG_COPY_PROGRESS = 678;     // file copier: progress now, at the previous report (1/100 %)
constexpr unsigned MSG_COPY_DONE = 679;         // file copier: all files copied
constexpr unsigned MSG_COPY_NOSPACE = 680;      // file copier: high, low 32 bits of the total size
constexpr unsigned MSG_COPY_FAILED = 681;       // file copier: a file not copied and no retry; the text
constexpr unsigned MSG_POWER_STATE = 3000;      // power checker: 3000 mains, 3001 battery, 3002 undetermined
constexpr unsigned MSG_PHASE_DONE = 5200;       // command phase ended: phase id
constexpr unsigned MSG_LOG_WINDOW_TEXT = 5600;  // main window → log window: the text
constexpr unsigned MSG_PROGRESS = 5700;         // → progress page: percent, estimated seconds left
constexpr unsigned MSG_CONFIRM_CHOICE = 5800;   // confirm page → main window
constexpr unsigned MSG_ENABLE_CONTROL = 5900;   // media selection page: control id, nonzero to enable
constexpr unsigned MSG_LOG_TEXT = 7000;         // a log text; lParam: phase id or 0
constexpr unsigned MSG_LANGUAGE_CHOICE = 8000;  // language page: 0-based language index
