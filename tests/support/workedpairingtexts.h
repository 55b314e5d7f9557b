#pragma once

// What nettarin-pair prints, and the evaluation window copies, for the worked
// example of the pairing rules: the wine 6 7 5 3 4 8 2 6 9 on the dish
// 3 6 2 0 5 1 0 4 10 7 0, "Poco armonico" with 73 (freshness 4 against 7,
// structure 10 against 8, softness 5 against 6, sweetness 1 against 2,
// aroma 6 against 6, persistence 0 against 9). Each figure is worked out
// from these scores.

namespace nettarin::testing {

// The verdict, under the lines that name the wine and the dish.
inline constexpr char WorkedPairingVerdictText[] =
    "Livello: Poco armonico\n"
    "Punteggio: 73/100\n"
    "\n"
    "Sensazione     Cibo  Vino  Giudizio\n"
    "Freschezza        4     7  Prevale il vino\n"
    "  Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido.\n"
    "Struttura        10     8  Prevale il cibo\n"
    "  Serve più struttura: più tannino o più alcol.\n"
    "Morbidezza        5     6  Equilibrio\n"
    "Dolcezza          1     2  Equilibrio\n"
    "Aromaticità       6     6  Equilibrio\n"
    "Persistenza       0     9  Prevale il vino\n"
    "  Il vino è più persistente del piatto: ne copre il ricordo.\n"
    "\n"
    "Avvertenze: nessuna\n";

} // namespace nettarin::testing
