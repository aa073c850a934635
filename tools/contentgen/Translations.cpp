/*
 * Gathers the texts of the game in English and Spanish and shapes them as JSON.
 * ShippedTranslations merges the general table below with the progression, instant contest and
 * dating texts, then adds the doll names; TranslationAsset turns one resulting language into a
 * list of key and text objects. The other two functions stand apart from that path: they produce
 * the server's text overrides and the notification settings, with wording of their own. Language
 * numbers 10 and 34 appear both in the shipped texts and in the notifications and must agree.
 */
#include "tools/contentgen/Translations.h"

#include "tools/contentgen/DatingContent.h"
#include "tools/contentgen/InstantContestTexts.h"
#include "tools/contentgen/ProgressContent.h"

#include <cctype>

namespace contentgen {

namespace {

// One row holds both languages, so a key can't be added to one and forgotten in the other.
struct Entry {
  const char* key;
  const char* english;
  const char* spanish;
};

// Some texts have a structure that a translation must keep. The music and sounds entries hold two
// wordings split by "|", the "on" text first, and "{0}" marks where a value goes, as in "You have
// {0} stars". Keys must differ from those of the other lists merged in ShippedTranslations,
// because nothing there looks for duplicates.
const Entry kEntries[] = {
    {"key.ok", "OK", "Aceptar"},
    {"key.music", "Music on|Music off", "Música sí|Música no"},
    {"key.sounds", "Sounds on|Sounds off", "Sonidos sí|Sonidos no"},
    {"key.dressUpBtn", "Dress up", "Vestir"},
    {"key.choose_your_style", "Choose your style", "Elige tu estilo"},
    {"key.contestStart", "The contest starts in", "El concurso empieza en"},
    {"key.contestEnd", "The contest ends in", "El concurso termina en"},
    {"key.preliminaryResults", "Preliminary results", "Resultados provisionales"},
    {"key.previousContestResult", "Last contest's results", "Resultados del último concurso"},
    {"key.statusInfoEarnStars", "{0} more stars to the next rank!", "¡{0} estrellas más para el siguiente rango!"},
    {"key.pu.rankup.starsInfo", "You have {0} stars", "Tienes {0} estrellas"},
    {"key.IC_ThemeTemplate", "Theme: {0}", "Tema: {0}"},
    {"key.IC_WaitingOthers", "Waiting for the other players", "Esperando a las demás jugadoras"},
    {"key.IC_ResultingStateMessage", "Counting the votes", "Contando los votos"},
    {"key.d", "d", "d"},
    {"key.h", "h", "h"},
    {"key.min", "min", "min"},
    {"key.play", "Play", "Jugar"},
    {"key.next", "Next", "Siguiente"},
    {"key.back", "Back", "Atrás"},
    {"key.complete", "Done", "Listo"},
    {"key.gallery", "Gallery", "Galería"},
    {"key.settings", "Settings", "Ajustes"},
    {"key.language", "Language", "Idioma"},
    {"key.privacy", "Privacy policy", "Política de privacidad"},
    {"key.terms", "Terms of use", "Condiciones de uso"},
    {"key.age_question", "How old are you?", "¿Cuántos años tienes?"},
    {"key.no_connection", "No connection. Check your internet and try again.", "Sin conexión. Revisa tu internet e inténtalo de nuevo."},
    {"key.loading", "Loading...", "Cargando..."},
    {"key.privacy_text", "By tapping OK you agree to our Privacy policy and Terms of use.",
     "Al pulsar Aceptar, aceptas nuestra Política de privacidad y las Condiciones de uso."},
    {"key.age_confirm", "Are you 16 or older?", "¿Tienes 16 años o más?"},
    {"key.no_connection_title", "Oops!", "¡Vaya!"},
    {"key.start_over", "Go back to the main menu?", "¿Volver al menú principal?"},
    {"key.consent_settings", "Privacy settings", "Ajustes de privacidad"},
    {"key.delete_doll", "Delete this doll?", "¿Borrar esta muñeca?"},
    {"key.yes", "Yes", "Sí"},
    {"key.no", "No", "No"},
    {"key.photo_saved", "Photo saved to your gallery", "Foto guardada en tu galería"},
    {"key.celebrate_gorgeous", "Gorgeous!", "¡Preciosa!"},
    {"key.celebrate_stunning", "Stunning look!", "¡Qué look tan increíble!"},
    {"key.celebrate_style", "What a style!", "¡Qué estilo!"},
    {"key.contest_send", "Send to the contest", "Enviar al concurso"},
    {"key.contest_vote", "Vote for the best look", "Vota por el mejor look"},
    {"key.dating_title", "Dating challenge", "Reto de citas"},
    {"key.dating_next", "Next date in", "Próxima cita en"},
    {"key.stickers_title", "Sticker sets", "Colecciones de pegatinas"},
    {"key.daily_tasks", "Daily tasks", "Tareas diarias"},
    {"key.reward_ready", "Your reward is ready!", "¡Tu premio está listo!"},
    {"key.rate_us", "Do you like the game? Rate us!", "¿Te gusta el juego? ¡Valóranos!"},
    {"key.rateus_title", "Do you like the game?", "¿Te gusta el juego?"},
    {"key.rateus_question", "Tell us in the store!", "¡Cuéntanoslo en la tienda!"},
    {"key.rateus_yes", "Rate", "Valorar"},
    {"key.rateus_later", "Later", "Más tarde"},
    {"key.start", "Start", "Empezar"},
    {"key.continue", "Continue", "Continuar"},
    {"key.results", "Results", "Resultados"},
    {"key.send", "Send", "Enviar"},
    {"key.replace", "Another", "Otra"},
    {"key.next_doll", "Next look", "Siguiente look"},
    {"key.exit_title", "Home", "Inicio"},
    {"key.delete_title", "Delete", "Borrar"},
    {"key.gallery_empty", "Your dolls appear here once you complete them.",
     "Tus muñecas aparecerán aquí cuando las termines."},
    {"key.sticker_sets", "Sticker dolls", "Muñecas de pegatinas"},
    {"key.dress_like_winner", "Dress like the winner", "Viste como la ganadora"},
    {"key.dress_like_winner_hint", "Copy the look of a contest winner!", "¡Copia el look de una ganadora del concurso!"},
    {"key.chooseDoll", "Choose a doll", "Elige una muñeca"},
    {"key.chooseDollHint", "Dress a doll and send her from the photo screen!",
     "¡Viste a una muñeca y envíala desde la pantalla de fotos!"},
    {"key.dollSent", "Your doll takes part!", "¡Tu muñeca participa!"},
    {"key.sendToContest", "Send her to the contest?", "¿La envías al concurso?"},
    {"key.contestReward", "You won a pet!", "¡Has ganado una mascota!"},
    {"key.contestRules", "How it works", "Cómo funciona"},
    {"key.contestRulesText",
     "Send a dressed doll while the contest takes entries, vote for the dolls you like while it runs, and win a "
     "pet when it ends.",
     "Envía una muñeca vestida mientras el concurso admite participantes, vota por las muñecas que te gusten "
     "mientras dura y gana una mascota cuando termine."},
    {"key.fashionWeekend", "Fashion weekend", "Fin de semana de moda"},
    {"key.leaderboard", "Leaderboard", "Clasificación"},
    {"key.roundDone", "Round complete!", "¡Ronda completada!"},
    {"key.likes", "likes", "me gusta"},
    {"key.starPoints", "star points", "puntos de estrella"},
};

}  // namespace

// Each step appends the same key to both languages before moving on, which keeps the two lists
// parallel: entry i has the same key in English and Spanish.
std::vector<LanguageTexts> ShippedTranslations(const std::vector<std::string>& dollNames) {
  LanguageTexts en{"English", 10, {}}, es{"Spanish", 34, {}};
  for (const auto& e : kEntries) {
    en.texts.emplace_back(e.key, e.english);
    es.texts.emplace_back(e.key, e.spanish);
  }
  // These two lists share the ProgressText row type, so one loop serves both. Pointers are used to
  // avoid copying the lists.
  for (const auto* list : {&ProgressTexts(), &InstantContestTexts()}) {
    for (const ProgressText& e : *list) {
      en.texts.emplace_back(e.key, e.english);
      es.texts.emplace_back(e.key, e.spanish);
    }
  }
  // The dating texts have a row type of their own and so need a separate loop.
  for (const DatingText& e : DatingTexts()) {
    en.texts.emplace_back(e.key, e.english);
    es.texts.emplace_back(e.key, e.spanish);
  }
  for (const auto& n : dollNames) {
    // The dolls keep their names in every language.
    std::string title = n;
    // Only the first letter of the shown title changes; the key keeps the name as given, so "anna"
    // yields "key.dollname_anna" with the text "Anna". An empty name is left alone, since it has
    // no first letter to change. The cast to unsigned char is needed because std::toupper has
    // undefined behaviour for negative values, which a plain char can hold for non-ASCII bytes.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    en.texts.emplace_back("key.dollname_" + n, title);
    es.texts.emplace_back("key.dollname_" + n, title);
  }
  return {en, es};
}

// Starting from an explicit array makes a language without texts come out as an empty list. The
// order of `texts` is kept.
engine::Json TranslationAsset(const LanguageTexts& language) {
  engine::Json list = engine::Json::array();
  for (const auto& [key, text] : language.texts) list.push_back({{"key", key}, {"text", text}});
  return list;
}

// Shows both uses of an override. "key.choose_your_style" is also in kEntries, where its English
// text is "Choose your style", so here it gets new wording; "key.event_banner" isn't in that table
// and brings a new text. Both languages carry the same two keys.
engine::Json LocalizationOverride() {
  return {{"languages",
           {{{"name", "English"},
             {"keys", {{{"key", "key.choose_your_style"}, {"text", "Pick your look"}},
                       {{"key", "key.event_banner"}, {"text", "Spring festival: new dresses every day!"}}}}},
            {{"name", "Spanish"},
             {"keys", {{{"key", "key.choose_your_style"}, {"text", "Escoge tu look"}},
                       {{"key", "key.event_banner"}, {"text", "Festival de primavera: ¡vestidos nuevos cada día!"}}}}}}}};
}

engine::Json NotificationConfig(const std::string& imageBaseUrl) {
  // Builds the whole list for one language. Choosing the wording inside a single list keeps the
  // keys and their order the same for both languages, so a new notification needs just one entry
  // here, with both texts.
  auto texts = [](bool spanish) {
    return engine::Json::array(
        {{{"key", "new_doll"}, {"header", spanish ? "¡Nueva muñeca!" : "A new doll is here!"},
          {"description", spanish ? "Ven a vestirla con su ropa nueva." : "Come and dress her in her new clothes."}},
         {{"key", "contest"}, {"header", spanish ? "¡El concurso ha empezado!" : "The contest has started!"},
          {"description", spanish ? "Envía tu mejor look y vota." : "Send your best look and vote."}},
         {{"key", "reminder"}, {"header", spanish ? "Tus muñecas te echan de menos" : "Your dolls miss you"},
          {"description", spanish ? "Tienen ganas de un cambio de look." : "They are ready for a new look."}},
         {{"key", "notification.comeBack7"}, {"header", spanish ? "Tus muñecas te echan de menos" : "Your dolls miss you"},
          {"description", spanish ? "Hace una semana que no las vistes." : "It has been a week since you dressed them."}},
         {{"key", "notification.comeBack30"}, {"header", spanish ? "¡Vuelve al salón!" : "Come back to the salon!"},
          {"description", spanish ? "Hay looks nuevos esperándote." : "New looks are waiting for you."}},
         {{"key", "notification.contest.status.0"}, {"header", spanish ? "El concurso termina" : "The contest is ending"},
          {"description", spanish ? "Mira cómo le va a tu muñeca." : "See how your doll is doing."}},
         {{"key", "notification.contest.status.1"}, {"header", spanish ? "¡La votación ha empezado!" : "Voting has started!"},
          {"description", spanish ? "Tu muñeca ya está en el concurso." : "Your doll is in the contest now."}}});
  };
  // The keys of the scheduled entries, "new_doll" and "contest", must exist in the lists built
  // above, as that is where their wording is. The image path is joined to the base URL with its
  // own leading slash, so `imageBaseUrl` should come without a trailing one. The contest entry has
  // no image and leaves the path empty. `texts(false)` goes with 10, English, and `texts(true)`
  // with 34, Spanish.
  return {{"scheduledNotification",
           {{{"date", "2030-06-01 18:00:00"}, {"key", "new_doll"}, {"imagePath", imageBaseUrl + "/notifications/new_doll.png"}},
            {{"date", "2030-06-08 18:00:00"}, {"key", "contest"}, {"imagePath", ""}}}},
          {"notificationsConfigs", {{{"language", 10}, {"configsList", texts(false)}}, {{"language", 34}, {"configsList", texts(true)}}}}};
}

}  // namespace contentgen
