/*
 * Supplies the instant contest's texts as one table of key, English and Spanish. The first call
 * builds it from the theme list, numbering the keys by position, and appends two labels for the
 * results; later calls return the same table. The theme list, the key numbers and the loops all
 * rely on the count of 39, which a compile-time check holds for the list.
 */
#include "tools/contentgen/InstantContestTexts.h"

#include <cstdio>
#include <string>

namespace contentgen {
namespace {

struct Theme {
  const char* english;
  const char* spanish;
};

// Position decides the key: "Spring picnic" is 001 and "Starry night" 039. Inserting a theme in
// the middle would give those after it new keys.
const Theme kThemes[] = {
    {"Spring picnic", "Picnic de primavera"},
    {"Beach day", "Día de playa"},
    {"Royal ball", "Baile real"},
    {"Rock concert", "Concierto de rock"},
    {"Winter walk", "Paseo de invierno"},
    {"Garden party", "Fiesta en el jardín"},
    {"First day of school", "Primer día de clase"},
    {"Movie star", "Estrella de cine"},
    {"Camping trip", "Excursión de acampada"},
    {"Birthday party", "Fiesta de cumpleaños"},
    {"Pastel dreams", "Sueños pastel"},
    {"Sporty style", "Estilo deportivo"},
    {"Night at the opera", "Noche en la ópera"},
    {"Country fair", "Feria del pueblo"},
    {"Space explorer", "Exploradora espacial"},
    {"Ocean blue", "Azul océano"},
    {"Autumn leaves", "Hojas de otoño"},
    {"Fairy tale", "Cuento de hadas"},
    {"City break", "Escapada a la ciudad"},
    {"Retro disco", "Disco retro"},
    {"Red carpet", "Alfombra roja"},
    {"Cozy at home", "Cómoda en casa"},
    {"Tropical holiday", "Vacaciones tropicales"},
    {"Ballet class", "Clase de ballet"},
    {"Music festival", "Festival de música"},
    {"Snow princess", "Princesa de la nieve"},
    {"Candy shop", "Tienda de golosinas"},
    {"Art gallery", "Galería de arte"},
    {"Sunset stroll", "Paseo al atardecer"},
    {"Pop idol", "Ídolo del pop"},
    {"Rainy day", "Día de lluvia"},
    {"Masquerade", "Baile de máscaras"},
    {"Flower power", "Poder de las flores"},
    {"Wild west", "Lejano oeste"},
    {"Magic school", "Escuela de magia"},
    {"Summer wedding", "Boda de verano"},
    {"Mermaid lagoon", "Laguna de sirenas"},
    {"Golden hour", "Hora dorada"},
    {"Starry night", "Noche estrellada"},
};
static_assert(sizeof(kThemes) / sizeof(kThemes[0]) == 39, "the game has 39 themes");

}  // namespace

const std::vector<ProgressText>& InstantContestTexts() {
  static const std::vector<ProgressText> texts = [] {
    std::vector<ProgressText> out;
    // Static so that the characters behind the c_str() pointers outlive this lambda. The pointers
    // are taken only after the list is full, so no later growth can move the strings.
    static std::vector<std::string> keys;
    keys.reserve(41);
    for (int i = 0; i < 39; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "key.IC_Theme%03d", i + 1);
      keys.emplace_back(key);
    }
    for (int i = 0; i < 39; ++i) out.push_back({keys[i].c_str(), kThemes[i].english, kThemes[i].spanish});
    out.push_back({"key.IC_Results", "Results", "Resultados"});
    out.push_back({"key.IC_AllResults", "All results", "Todos"});
    return out;
  }();
  return texts;
}

}  // namespace contentgen
