#pragma once

// What nettarin-class prints, and the class window copies, for the worked
// example of a class: the teacher's reference (6 7 5 3 4 8 2 6 9) and four
// students' cards of one wine, anna.vvv (6 7 4 3 5 8 2 6 8), bruno.vvv
// (8 9 7 5 6 9 4 8 9), carla.vvv (5 6 5 2 4 7 2 5 7) and dario.vvv
// (2 7 0 3 9 4 2 6 3), each figure worked out from these scores.

namespace nettarin::testing {

// The four students against the reference.
inline constexpr char WorkedClassText[] =
    "Classe: 4 schede di vino\n"
    "Riferimento: docente.vvv\n"
    "\n"
    "Caratteristica     Media  Dev. std.  Mediana  Min  Max  Rif.  Corretti\n"
    "Intens. olfattiva    5,3        2,5      5,5    2    8     6       2/4  Disaccordo\n"
    "Acidità              7,3        1,3        7    6    9     7       3/4\n"
    "Effervescenza          4        2,9      4,5    0    7     5       2/4  Disaccordo\n"
    "Sapidità             3,3        1,3        3    2    5     3       3/4\n"
    "Tannicità              6        2,2      5,5    4    9     4       2/4  Disaccordo\n"
    "Alcolicità             7        2,2      7,5    4    9     8       3/4  Disaccordo\n"
    "Dolcezza             2,5          1        2    2    4     2       3/4\n"
    "Morbidezza           6,3        1,3        6    5    8     6       3/4\n"
    "P.A.I.               6,8        2,6      7,5    3    9     9       2/4  Disaccordo\n"
    "\n"
    "Scheda       Voto  Scarto medio  Lontani                                                          Segnalazioni\n"
    "anna.vvv    10/10          -0,1  –                                                                –\n"
    "bruno.vvv    6/10           1,7  –                                                                Punteggi alti\n"
    "carla.vvv  9,5/10          -0,8  –                                                                –\n"
    "dario.vvv  4,5/10          -1,6  Intens. olfattiva, Effervescenza, Tannicità, Alcolicità, P.A.I.  Fuori dal coro, "
    "Punteggi bassi\n"
    "\n"
    "Voto medio della classe: 7,5/10\n"
    "\n"
    "Le soglie (Disaccordo, Vicino, Lontano, Fuori dal coro, Punteggi alti e bassi) sono quelle del programma: "
    "l'ultima parola spetta all'insegnante.\n";

// The four students against their median, without a reference.
inline constexpr char WorkedClassMedianText[] =
    "Classe: 4 schede di vino\n"
    "Riferimento: nessuno\n"
    "\n"
    "Caratteristica     Media  Dev. std.  Mediana  Min  Max\n"
    "Intens. olfattiva    5,3        2,5      5,5    2    8  Disaccordo\n"
    "Acidità              7,3        1,3        7    6    9\n"
    "Effervescenza          4        2,9      4,5    0    7  Disaccordo\n"
    "Sapidità             3,3        1,3        3    2    5\n"
    "Tannicità              6        2,2      5,5    4    9  Disaccordo\n"
    "Alcolicità             7        2,2      7,5    4    9  Disaccordo\n"
    "Dolcezza             2,5          1        2    2    4\n"
    "Morbidezza           6,3        1,3        6    5    8\n"
    "P.A.I.               6,8        2,6      7,5    3    9  Disaccordo\n"
    "\n"
    "Scheda     Scarto medio  Lontani                                                          Segnalazioni\n"
    "anna.vvv            0,1  –                                                                –\n"
    "bruno.vvv           1,8  –                                                                Punteggi alti\n"
    "carla.vvv          -0,6  –                                                                –\n"
    "dario.vvv          -1,4  Intens. olfattiva, Effervescenza, Tannicità, Alcolicità, P.A.I.  Fuori dal coro\n"
    "\n"
    "Le soglie (Disaccordo, Vicino, Lontano, Fuori dal coro, Punteggi alti e bassi) sono quelle del programma: "
    "l'ultima parola spetta all'insegnante.\n";

// dario.vvv alone against the reference.
inline constexpr char WorkedClassDarioText[] =
    "Classe: 1 scheda di vino\n"
    "Riferimento: docente.vvv\n"
    "\n"
    "Caratteristica     Media  Dev. std.  Mediana  Min  Max  Rif.  Corretti\n"
    "Intens. olfattiva      2          –        2    2    2     6       0/1\n"
    "Acidità                7          –        7    7    7     7       1/1\n"
    "Effervescenza          0          –        0    0    0     5       0/1\n"
    "Sapidità               3          –        3    3    3     3       1/1\n"
    "Tannicità              9          –        9    9    9     4       0/1\n"
    "Alcolicità             4          –        4    4    4     8       0/1\n"
    "Dolcezza               2          –        2    2    2     2       1/1\n"
    "Morbidezza             6          –        6    6    6     6       1/1\n"
    "P.A.I.                 3          –        3    3    3     9       0/1\n"
    "\n"
    "Scheda       Voto  Scarto medio  Lontani                                                          Segnalazioni\n"
    "dario.vvv  4,5/10          -1,6  Intens. olfattiva, Effervescenza, Tannicità, Alcolicità, P.A.I.  Fuori dal coro, "
    "Punteggi bassi\n"
    "\n"
    "Voto medio della classe: 4,5/10\n"
    "\n"
    "Le soglie (Disaccordo, Vicino, Lontano, Fuori dal coro, Punteggi alti e bassi) sono quelle del programma: "
    "l'ultima parola spetta all'insegnante.\n";

} // namespace nettarin::testing
