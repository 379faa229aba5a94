# fish completion for quorvane: its modes, each mode's options and their values.
# Each mode's options stand on lines that name it and no other mode; tests/cli/completion_test.cpp checks them
# against the program's modes.

set -l quorvane_modes show mate best-mates best-mares find plan grid changes notes
set -l quorvane_columns stallion id name age sire siresSire damSire siresSiresSire siresDamSire damSiresSire damsDamSire B I C S P total cd di speed stamina diExact cdExact duplicates

complete -c quorvane -f
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a show -d 'One horse: pedigree and figures'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a mate -d 'A hypothetical mating'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a best-mates -d 'Every stallion as a mate for a mare'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a best-mares -d 'Every mare or filly as a mate for a stallion'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a find -d 'Horses whose name contains a text'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a plan -d 'One stallion for each of the mares'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a grid -d 'Every mare with every stallion, as CSV'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a changes -d 'What the latest breeding file brought'
complete -c quorvane -n "not __fish_seen_subcommand_from $quorvane_modes" -a notes -d 'Every note of the notes file'

complete -c quorvane -l data -x -a '(__fish_complete_directories)' -d 'The data folder instead of the standard one'
complete -c quorvane -s h -l help -d 'Show the help'
complete -c quorvane -s v -l version -d 'Show the version'

complete -c quorvane -n '__fish_seen_subcommand_from show mate' -l json -d 'Write JSON'
complete -c quorvane -n '__fish_seen_subcommand_from show mate' -l png -r -F -d 'Write the page as a PNG picture'
complete -c quorvane -n '__fish_seen_subcommand_from show mate' -l pdf -r -F -d 'Write the page as a one-page PDF'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates best-mares' -l band -x -a 'classic dual 0:4:-0.5:1' -d 'Only foals inside the band'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates best-mares' -l sort -x -a "$quorvane_columns" -d 'Sort by a column (COLUMN:desc: largest first)'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates best-mares' -l top -x -d 'Only the first N rows'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates' -l daughters -d 'Add how the daughter by each stallion breeds on'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates' -l daughter-by -x -d 'Rank the mates of her daughter by this stallion'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates best-mares find plan grid changes notes' -l csv -d 'Write CSV'
complete -c quorvane -n '__fish_seen_subcommand_from plan grid' -l mares -x -d 'The mares\' IDs, separated by commas'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l band -x -a 'classic dual 0:4:-0.5:1' -d 'The band'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l cd-target -x -d 'The target CD'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l book -x -d 'The most mares one stallion may take'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l no-close-duplicates -d 'Leave out duplicates closer than 3x3'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l prefer-daughters -d 'Break ties by the daughters\' mates in the band'
complete -c quorvane -n '__fish_seen_subcommand_from plan' -l ignore-notes -d 'Leave out the marks, pins and books'
complete -c quorvane -n '__fish_seen_subcommand_from best-mates best-mares grid' -l ignore-notes -d 'Keep the candidates marked left out'
complete -c quorvane -n '__fish_seen_subcommand_from changes' -l export -x -d 'The Nth latest export\'s list'
