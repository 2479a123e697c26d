#include "dialogue.h"

Input console_input{0};
