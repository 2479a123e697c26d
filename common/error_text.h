#pragma once

// The words in which the warnings tell each error the programs meet, the same on every platform and with
// every C library, so that a warning reads alike wherever it is given.

// The words for `error`: an errno value from <cerrno>, or one of the programs' own (os::error_open_elsewhere,
// os::error_removed). An error no program expects is told by its number.
const char* error_text(int error) noexcept;
