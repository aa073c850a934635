/*
 * Supplies the star progression's sample data in two parts joined by text keys: a JSON table of
 * ranks, and the English and Spanish wording. A rank carries no display name, just its TextKey, so
 * the keys in the table must also stand in the text list. The translation code reads that list to
 * fill both languages.
 */
#include "tools/contentgen/ProgressContent.h"

namespace contentgen {

engine::Json ProgressStatusTable() {
  // `start` ascends from 0, so a player with no stars already has a rank. With 30 stars, for
  // instance, the highest start reached is 25, the trendsetter row.
  struct Row {
    int start, threshold;
    const char* key;
    float r, g, b;
  };
  // The steps grow with the rank: a new player sees her first reward after five stars.
  const Row rows[] = {
      {0, 5, "key.status.newcomer", 0.98f, 0.62f, 0.80f},
      {10, 5, "key.status.stylist", 0.74f, 0.56f, 0.96f},
      {25, 6, "key.status.trendsetter", 0.45f, 0.78f, 0.95f},
      {50, 8, "key.status.fashionista", 1.0f, 0.70f, 0.30f},
      {100, 10, "key.status.icon", 1.0f, 0.85f, 0.25f},
  };
  engine::Json statuses = engine::Json::array();
  for (const Row& row : rows) {
    // The row's colour has three channels; the alpha is always written as 1, fully opaque.
    statuses.push_back({{"StartValue", row.start},
                        {"RewardThreshold", row.threshold},
                        {"TextKey", row.key},
                        {"TextColor", {row.r, row.g, row.b, 1.0f}}});
  }
  return {{"type", "ProgressStatusConfig"}, {"statuses", statuses}};
}

const std::vector<ProgressText>& ProgressTexts() {
  // Built on the first call and kept for the whole run, so callers may hold references or pointers
  // to the list.
  static const std::vector<ProgressText> texts = {
      {"key.status.newcomer", "Newcomer", "Novata"},
      {"key.status.stylist", "Stylist", "Estilista"},
      {"key.status.trendsetter", "Trendsetter", "Creadora de tendencias"},
      {"key.status.fashionista", "Fashionista", "Fashionista"},
      {"key.status.icon", "Style icon", "Icono de estilo"},
      {"key.pu.rankup.newRank", "New rank!", "¡Nuevo rango!"},
      {"key.progress.points_info", "Earn stars in every game. Every few stars bring a reward!",
       "Gana estrellas en cada juego. ¡Cada pocas estrellas traen un premio!"},
      {"key.progress.next_reward", "Your next reward", "Tu próximo premio"},
      {"key.progress.unknown_reward", "A surprise awaits you!", "¡Te espera una sorpresa!"},
      {"key.progress.statuses", "Ranks", "Rangos"},
      {"key.progress.help", "This item is a reward: collect stars to win it!",
       "Este artículo es un premio: ¡reúne estrellas para ganarlo!"},
      {"key.progress.new_item", "New animation!", "¡Nueva animación!"},
      {"key.progress.collect_all", "Collect all", "Recoger todo"},
      {"key.daily_task_contest", "Today: vote or enter the contest", "Hoy: vota o participa en el concurso"},
      {"key.daily_task_done", "Daily task done!", "¡Tarea diaria hecha!"},
  };
  return texts;
}

}  // namespace contentgen
