// The play screens' texts of bank 0 in every sample language: the results
// list, the world select and its level strip, the feature panels, the
// loading tips and the endless run; and the check that every bank-0 text the
// game names is there in each language.
#include <string>

#include "content/SampleContent.h"
#include "content/Texts.h"
#include "game/kit/ToolkitCanvas.h"

namespace content {

namespace {

// Holds the play screens' wording in one table, writes it into a content set and later proves that
// the game can read it back. addGameTexts belongs to the building of the set and puts each row in
// for each language; checkGameTexts belongs after it, once ToolkitCanvas serves the finished set,
// and asks for each named id. The check covers more ids than the table holds, so it also relies on
// texts put into the set elsewhere. A gap ends in fail, which never returns: it throws
// lang::IllegalStateException.
[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample content: " + what); }

// The index into a row's texts is also the language number given to putText and setLanguage, so
// this order has to be the order of the set's languages. checkGameTexts compares the count with
// ToolkitCanvas; the order rests on this line and the rows.
constexpr size_t kLanguages = 3;  // en, fr, de
struct GameText {
    // The number within bank 0, not the full id: textId(0, id) joins it to the bank when the row
    // is written.
    int32_t id;
    // A fourth text in a row does not compile, but a row with too few does and leaves null
    // pointers in the free places, which addGameTexts would hand to putText. Raising kLanguages
    // therefore means a new text in each row.
    const char* texts[kLanguages];
};

const GameText kGameTexts[] = {
    // Results list.
    {6, {"New best!", "Nouveau record !", "Neuer Rekord!"}},
    {7, {"Score", "Score", "Punkte"}},
    {8, {"Level complete!", "Niveau r\u00E9ussi !", "Level geschafft!"}},
    {9, {"Longest chain", "Plus longue cha\u00EEne", "L\u00E4ngste Kette"}},
    {10, {"Time", "Temps", "Zeit"}},
    {11, {"Bubbles popped", "Bulles \u00E9clat\u00E9es", "Geplatzte Blasen"}},
    {47, {"Level failed", "Niveau perdu", "Level verloren"}},
    {48, {"Game over", "Partie termin\u00E9e", "Spiel vorbei"}},
    {60, {"Best", "Record", "Rekord"}},
    // World select: the header rows, the level strip, the worlds.
    {12, {"Choose a world", "Choisissez un monde", "W\u00E4hle eine Welt"}},
    {16, {"4 and 6 turn the island, 5 enters", "4 et 6 tournent l'\u00EEle, 5 entre", "4 und 6 drehen die Insel, 5 betritt sie"}},
    {13, {"Locked", "Verrouill\u00E9", "Gesperrt"}},
    {14, {"Finish the world before to open this one", "Finissez le monde pr\u00E9c\u00E9dent pour ouvrir celui-ci",
          "Schaffe die Welt davor, um diese zu \u00F6ffnen"}},
    {15, {"Open", "Ouvert", "Offen"}},
    {17, {"Sunny Shore: warm up on gentle fields by the sea.", "Plage ensoleill\u00E9e : \u00E9chauffez-vous au bord de la mer.",
          "Sonnenstrand: w\u00E4rm dich am Meer auf."}},
    {18, {"Frozen Fjord: bubbles drift with the icy current.",
          "Fjord gel\u00E9 : les bulles suivent le courant glac\u00E9.",
          "Eisfjord: die Blasen treiben mit der eisigen Str\u00F6mung."}},
    {19, {"Stone Desert: caravans and vines carry the field.",
          "D\u00E9sert de pierre : caravanes et lianes portent le terrain.",
          "Steinw\u00FCste: Karawanen und Ranken tragen das Feld."}},
    {20, {"Iron City: machines feed the field, fast and tricky.",
          "Cit\u00E9 de fer : des machines nourrissent le terrain, vite et avec ruse.",
          "Eisenstadt: Maschinen f\u00FCllen das Feld, schnell und knifflig."}},
    {58, {"Level", "Niveau", "Level"}},
    {59, {"Locked", "Verrouill\u00E9", "Gesperrt"}},
    // Feature panels: the panel title, then nine titles and descriptions.
    {39, {"Something new!", "Du nouveau !", "Etwas Neues!"}},
    {21, {"Colour bomb", "Bombe de couleur", "Farbbombe"}},
    {22, {"Lightning", "\u00C9clairs", "Blitze"}},
    {23, {"Paint splash", "\u00C9clat de peinture", "Farbklecks"}},
    {24, {"Piercing shot", "Tir per\u00E7ant", "Durchschuss"}},
    {25, {"Burst", "Explosion", "Zerplatzer"}},
    {26, {"Sweeping beam", "Rayon balayant", "Fegender Strahl"}},
    {27, {"Magnet", "Aimant", "Magnet"}},
    {28, {"Fading shot", "Tir qui efface", "Verblassender Schuss"}},
    {29, {"Freeze", "Gel", "Frost"}},
    {30, {"Pops every bubble of one colour.", "\u00C9clate toutes les bulles d'une couleur.", "L\u00E4sst alle Blasen einer Farbe platzen."}},
    {31, {"Bolts strike the nearest bubble along your aim, again and again.",
          "Des \u00E9clairs frappent la bulle la plus proche dans votre vis\u00E9e, encore et encore.",
          "Blitze treffen immer wieder die n\u00E4chste Blase in deiner Zielrichtung."}},
    {32, {"Turns the bubbles round the one it hits into its colour.",
          "Donne sa couleur aux bulles autour de celle qu'il touche.",
          "F\u00E4rbt die Blasen rund um die getroffene in seiner Farbe."}},
    {33, {"Flies on through the field and pops every bubble in its way.",
          "Traverse le terrain et \u00E9clate toutes les bulles sur son chemin.",
          "Fliegt durch das Feld und l\u00E4sst jede Blase auf seinem Weg platzen."}},
    {34, {"A beam sweeps out along your aim and pops every bubble it crosses.",
          "Un rayon balaie le terrain dans votre vis\u00E9e et \u00E9clate toutes les bulles qu'il croise.",
          "Ein Strahl fegt in deiner Zielrichtung \u00FCber das Feld und l\u00E4sst jede Blase platzen, die er kreuzt."}},
    {35, {"Takes a colour of the field and, where it lands, draws the loose bubbles of that colour to it.",
          "Prend une couleur du terrain et, l\u00E0 o\u00F9 il se pose, attire les bulles libres de cette couleur.",
          "Nimmt eine Farbe des Felds an und zieht, wo er landet, die losen Blasen dieser Farbe an."}},
    {36, {"The bubble it hits fades away, and its neighbours of its colour with it.",
          "La bulle touch\u00E9e s'efface, et ses voisines de sa couleur avec elle.",
          "Die getroffene Blase verblasst, und ihre Nachbarn ihrer Farbe mit ihr."}},
    {37, {"Freezes the bubbles round the one it hits; hit a frozen one and they all pop.",
          "G\u00E8le les bulles autour de celle qu'il touche ; touchez-en une gel\u00E9e et toutes \u00E9clatent.",
          "Friert die Blasen rund um die getroffene ein; triff eine gefrorene, und alle platzen."}},
    {38, {"Flies through everything, then bursts and turns the bubbles round it to three colours.",
          "Traverse tout, puis explose et donne trois couleurs aux bulles autour de lui.",
          "Fliegt durch alles, zerplatzt dann und f\u00E4rbt die Blasen um sich herum in drei Farben."}},
    {40, {"Endless run", "Partie sans fin", "Endlosspiel"}},
    {41, {"A new way to play is open.", "Un nouveau mode de jeu est ouvert.", "Eine neue Spielart ist offen."}},
    {42, {"Find it in the main menu.", "Il vous attend dans le menu principal.", "Du findest sie im Hauptmen\u00FC."}},
    // The first visit's notice on the world select.
    {50, {"Welcome!", "Bienvenue !", "Willkommen!"}},
    {49, {"Pick a world, then a level, and pop them all.", "Choisissez un monde, puis un niveau, et \u00E9clatez tout.",
          "W\u00E4hle eine Welt, dann ein Level, und lass alles platzen."}},
    // Loading tips.
    {51, {"Bubbles that lose their hold fall and score double.", "Les bulles qui se d\u00E9crochent tombent et comptent double.",
          "Blasen, die den Halt verlieren, fallen und z\u00E4hlen doppelt."}},
    {52, {"Swap the colour of your shot to plan ahead.", "\u00C9changez la couleur du tir pour pr\u00E9voir.",
          "Tausche die Farbe deines Schusses, um vorauszuplanen."}},
    {53, {"Walls are your friends: bank your shots.", "Les murs sont vos amis : jouez les rebonds.",
          "Die W\u00E4nde sind deine Freunde: spiel \u00FCber Bande."}},
    {54, {"Long chains score far more than single pops.", "Les longues cha\u00EEnes rapportent bien plus.",
          "Lange Ketten bringen viel mehr Punkte."}},
    {55, {"Finish fast for a time bonus.", "Finissez vite pour un bonus de temps.", "Sei schnell f\u00FCr einen Zeitbonus."}},
    {56, {"Keep the bubbles away from the line.", "Gardez les bulles loin de la ligne.", "Halte die Blasen von der Linie fern."}},
    // The endless run and the level screen's opening line.
    {57, {"Endless run: the bubbles never stop. Hold out!", "Partie sans fin : les bulles ne s'arr\u00EAtent jamais. Tenez bon !",
          "Endlosspiel: die Blasen h\u00F6ren nie auf. Halte durch!"}},
    {61, {"Get ready!", "Pr\u00EAt ?", "Mach dich bereit!"}},
};

}  // namespace

void addGameTexts(ContentSet& set) {
    // The 52 rows in three languages make 156 texts. For example, language 1 and the row of id 10
    // put "Temps" under textId(0, 10).
    for (int32_t lang = 0; lang < int32_t(kLanguages); ++lang)
        for (const GameText& row : kGameTexts) set.putText(lang, textId(0, row.id), row.texts[lang]);
}

// Stops at the first gap instead of gathering them all. The canvas stays on the last language
// selected here: 2 after a full pass, the failing one after a throw.
void checkGameTexts() {
    using kit::ToolkitCanvas;
    // The bank-0 texts the game names by number: languages, the cheat
    // message, the play screens, the help pages, the first-time hints, the
    // select word and the options page's two.
    std::vector<int32_t> named = {0, 1, 3, 83, 105, 124};
    // With the six numbers above, the two ranges give 6 + 37 + 35 = 78 ids, looked up in each
    // language. 43 to 46 lie in neither range, so they are not asked for; a newly used id outside
    // the ranges has to be added here by hand.
    for (int32_t t = 6; t <= 42; ++t) named.push_back(t);
    // kGameTexts ends at 61, so 62 to 81 must come from other code that fills the set.
    for (int32_t t = 47; t <= 81; ++t) named.push_back(t);
    const int32_t languages = int32_t(ToolkitCanvas::getLanguages().size());
    // Tested before the lookups, so that a wrong number of languages is reported as such and not
    // as a missing text, and the loop below surely runs three times.
    if (languages != int32_t(kLanguages)) fail("the set has " + std::to_string(languages) + " languages");
    for (int32_t k = 0; k < languages; ++k) {
        // getString takes no language, so the selection has to change before each round of
        // lookups.
        ToolkitCanvas::setLanguage(k);
        for (int32_t t : named) {
            const std::optional<lang::String16> text = ToolkitCanvas::getString(textId(0, t));
            // An empty text counts as missing, just like an absent one. The optional is tested
            // first because it may not be read through -> when it holds nothing.
            if (!text || text->empty()) fail("language " + std::to_string(k) + " lacks text " + std::to_string(t));
        }
    }
}

}  // namespace content
