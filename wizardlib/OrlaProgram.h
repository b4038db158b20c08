// Which of the two wizards is running; chosen once at start-up, it selects the rules that differ.
#pragma once

enum class OrlaProgram { Restore, Creator };
