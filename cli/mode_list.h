// The command line's modes, one line each: QUORVANE_MODE(maker), where maker() returns the
// CommandLineMode and is defined in the mode's own file. No include guard: cli/mode.h includes
// this list to declare the makers and cli/command_line.cpp includes it to call them, in this
// order (the order of --help).
QUORVANE_MODE(showMode)
QUORVANE_MODE(mateMode)
QUORVANE_MODE(bestMatesMode)
QUORVANE_MODE(bestMaresMode)
QUORVANE_MODE(findMode)
QUORVANE_MODE(planMode)
QUORVANE_MODE(gridMode)
QUORVANE_MODE(changesMode)
QUORVANE_MODE(notesMode)
