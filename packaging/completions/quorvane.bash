# bash completion for quorvane: its modes, each mode's options and their values.
# Each mode's options stand on the line of its name, which names no other mode; tests/cli/completion_test.cpp checks them
# against the program's modes.

_quorvane() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --data)
            _filedir -d
            return
            ;;
        --png)
            _filedir png
            return
            ;;
        --pdf)
            _filedir pdf
            return
            ;;
        --band)
            COMPREPLY=($(compgen -W 'classic dual DI:1-4,CD:-1.25 0:4:-0.5:1' -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W 'stallion id name age sire siresSire damSire siresSiresSire
                siresDamSire damSiresSire damsDamSire B I C S P total cd di speed stamina diExact
                cdExact duplicates' -- "$cur"))
            return
            ;;
        --mares | --top | --cd-target | --book | --export | --daughter-by)
            return
            ;;
    esac

    # The mode is the first word that is no option (nor the folder after --data).
    local mode='' i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --data) ((i++)) ;;
            -*) ;;
            *)
                mode=${words[i]}
                break
                ;;
        esac
    done

    local options
    case $mode in
        '')
            COMPREPLY=($(compgen -W 'show mate best-mates best-mares find plan grid changes notes
                --data --help --version' -- "$cur"))
            return
            ;;
        show) options='--json --png --pdf' ;;
        mate) options='--json --png --pdf' ;;
        best-mates) options='--band --sort --top --ignore-notes --csv --daughters --daughter-by' ;;
        best-mares) options='--band --sort --top --ignore-notes --csv' ;;
        find) options='--csv' ;;
        plan) options='--mares --band --cd-target --book --no-close-duplicates --prefer-daughters --ignore-notes --csv' ;;
        grid) options='--mares --ignore-notes --csv' ;;
        changes) options='--export --csv' ;;
        notes) options='--csv' ;;
        *) return ;;
    esac
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options --data --help" -- "$cur"))
} && complete -F _quorvane quorvane
