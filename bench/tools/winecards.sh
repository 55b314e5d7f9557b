# Sourced by the measuring scripts: writes COUNT wine cards vino-0.vvv ...
# into FOLDER, each with its own scores and the same color.
# usage: write_wine_cards FOLDER COUNT
write_wine_cards() {
    i=0
    while [ "$i" -lt "$2" ]; do
        v=0
        : > "$1/vino-$i.vvv"
        while [ $v -lt 9 ]; do
            printf '%d\r\n' $(((i * 7 + v * 3) % 11)) >> "$1/vino-$i.vvv"
            v=$((v + 1))
        done
        printf 'clMaroon\r\n' >> "$1/vino-$i.vvv"
        i=$((i + 1))
    done
}
