// The two menu descriptions of the sample (front end and in game), their
// texts and command table, and the pictures the menus show: the range steps,
// the language flags and the two splash pictures. Node, item and target
// numbers are fixed by the handlers that drive the descriptions; the rows
// below give each with its meaning.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "content/Images.h"
#include "content/Menus.h"
#include "content/Readers.h"
#include "content/SampleContent.h"
#include "content/Texts.h"
#include "game/frontend/MenuEngine.h"
#include "game/kit/ImageFactory.h"
#include "game/kit/ToolkitCanvas.h"
#include "profile/lcdui/Image.h"

namespace content {

namespace {

using I = MenuItem;
constexpr int32_t N = NO_TARGET;

// ---- Front end (0xC000C) -----------------------------------------------------------
// Target t -> node; -1: an action of the handler only.
const std::vector<int32_t> kFrontTargets = {
    0,   // t0  main menu (branches 28 false, 29 true)
    1,   // t1  options
    7,   // t2  extras; the reset confirmation's No
    8,   // t3  help index
    26,  // t4  play: hand-over to the game
    26,  // t5  endless run: hand-over
    6,   // t6  help page: how to play
    9,   // t7  help page: controls
    10,  // t8  help page: power-ups
    -1,  // t9  quit
    11,  // t10 help page: scoring
    -1,  // t11 apply the volume
    12,  // t12 help page: about
    -1,  // t13 toggle full screen
    1,   // t14 language chosen in the options: back to them
    7,   // t15 reset progress: back to the extras
    28,  // t16 sound on
    28,  // t17 sound off
    2,   // t18 language chosen at first start: the sound question
    13,  // t19 help page: tips
    14,  // t20 help page: credits
    4,   // t21 language from the options
    21,  // t22 more games
    16,  // t23 reset confirmation
    3,   // t24 language at first start
    18,  // t25 second splash
    27,  // t26 first-start branch
    29,  // t27 back from the game
    2,   // t28 the sound question
};

// Group numbers of the front end's handler: 7 splash, 2 first-start nodes,
// 4 menus, 8 help (group 4 is part of it).
constexpr int32_t SPLASH = 7, FIRST_START = 2, MENUS = 4, HELP = 8, NONE = -1;

lang::Bytes buildFrontEndMenu() {
    MenuWriter w;
    w.targets(kFrontTargets);
    auto list = [](int32_t style, int32_t title, int32_t second, std::vector<MenuItem> items) {
        ListRecord r;
        r.mode = 0;
        r.align = 1;
        r.style = style;
        r.title = title;
        r.titleStyle = 1;
        r.leftCommand = 0;
        r.rightCommand = second;
        r.items = std::move(items);
        return r;
    };
    const int32_t mainMenu = w.record(list(16, 91, -1,
                                           {I::plain(92, 4), I::plain(93, 5), I::plain(94, 1), I::plain(95, 2),
                                            I::plain(96, 9)}));
    const int32_t options = w.record(list(16, 94, 2,
                                          {I::plain(116, N), I::range(97, 0, 5, 11), I::plain(117, N),
                                           I::plain(98, 21), I::other(127), I::choice(99, {100, 101}, 13)}));
    const int32_t soundQuestion = w.record(list(3, 102, -1, {I::plain(103, 16), I::plain(104, 17)}));
    // Languages: the handler makes one item per language.
    const int32_t firstLanguage = w.record(list(3, 98, -1, {}));
    const int32_t optionsLanguage = w.record(list(16, 98, 2, {}));
    const int32_t extras = w.record(list(16, 95, 2,
                                         {I::plain(116, N), I::plain(105, 3), I::plain(124, 23), I::plain(116, N),
                                          I::plain(116, N), I::plain(116, N), I::plain(116, N), I::plain(106, 12),
                                          I::plain(107, 22)}));
    const int32_t help = w.record(list(16, 105, 2,
                                       {I::plain(62, 6), I::plain(64, 7), I::plain(66, 8), I::plain(68, 10),
                                        I::plain(74, 12), I::plain(72, 19), I::plain(70, 20)}));
    // No comes first, so that the question opens on it.
    const int32_t resetQuestion = w.record(list(4, 108, 2, {I::plain(110, 2), I::plain(109, 15)}));
    // Text pages: the handler puts one fixed text page in, so no items and
    // no title of their own; their first soft key is Back. Centred as the
    // menus are (style 16), the title stands below the border's top beam.
    ListRecord page;
    page.mode = 1;
    page.align = 0;
    page.style = 16;
    page.leftCommand = 2;
    const int32_t pages = w.record(page);

    const int32_t firstSplash = w.record(JumpRecord{{25}});
    const int32_t secondSplash = w.record(JumpRecord{{26}});
    const int32_t toMain = w.record(JumpRecord{{0}});
    const int32_t handOver = w.record(JumpRecord{{27}});
    const int32_t firstStart = w.record(BranchRecord{24, 28});
    const int32_t afterSound = w.record(BranchRecord{N, 0});
    const int32_t fromGame = w.record(BranchRecord{0, N});

    w.listNode(MENUS, mainMenu)               // 0
        .listNode(MENUS, options)             // 1
        .listNode(FIRST_START, soundQuestion)  // 2
        .listNode(FIRST_START, firstLanguage)  // 3
        .listNode(MENUS, optionsLanguage)     // 4
        .listNode(NONE, pages)                // 5 unused
        .listNode(HELP, pages)                // 6 how to play
        .listNode(MENUS, extras)              // 7
        .listNode(HELP, help);                // 8
    for (int32_t node = 9; node <= 14; ++node) w.listNode(HELP, pages);
    w.listNode(NONE, pages)              // 15 unused
        .listNode(MENUS, resetQuestion)  // 16
        .jumpNode(SPLASH, firstSplash)   // 17
        .jumpNode(SPLASH, secondSplash)  // 18
        .jumpNode(NONE, toMain)          // 19 unused
        .jumpNode(NONE, toMain)          // 20 unused
        .jumpNode(MENUS, toMain);        // 21 more games (the handler goes back)
    for (int32_t node = 22; node <= 25; ++node) w.jumpNode(NONE, toMain);
    w.jumpNode(MENUS, handOver)          // 26
        .branchNode(FIRST_START, firstStart)  // 27 no language yet
        .branchNode(MENUS, afterSound)   // 28
        .branchNode(MENUS, fromGame)     // 29
        .initialNode(17);
    return w.build();
}

// ---- In game (0xC000B) -------------------------------------------------------------
const std::vector<int32_t> kGameTargets = {
    19,  // t0  continue (pause list item 0 and its Back)
    0,   // t1  the pause list
    6,   // t2  back to the level, no restart
    20,  // t3  level left
    12,  // t4  the intro
    15,  // t5  branch 18 false
    -1,  // t6  toggle full screen
    -1,  // t7  volume
    17,  // t8  branch 19 false
    6,   // t9  start play
    10,  // t10 back to the front end
    16,  // t11 start the chosen level
    0,   // t12 intro result 12
    13,  // t13 world select results 2 and 4
    11,  // t14 the world select
    21,  // t15 branch 17 false
    18,  // t16 entering the game
    14,  // t17 quit level
};

// Group numbers of the in-game handler: 0 level screen (part of 1 and 2),
// 1 pause, 2 world select, 3 intro.
constexpr int32_t LEVEL = 0, PAUSE = 1, WORLD_SELECT = 2, INTRO = 3;

lang::Bytes buildInGameMenu() {
    MenuWriter w;
    w.targets(kGameTargets);
    ListRecord pause;
    pause.mode = 0;
    pause.align = 1;
    pause.style = 4;
    pause.title = 111;
    pause.titleStyle = 1;
    pause.leftCommand = 0;
    pause.rightCommand = 2;
    pause.rightTarget = 0;
    pause.items = {I::plain(112, 0),        I::plain(116, N), I::choice(99, {100, 101}, 6),
                   I::range(97, 0, 5, 7),   I::plain(117, N), I::plain(113, 9),
                   I::plain(114, 17),       I::plain(115, 10)};
    const int32_t pauseList = w.record(pause);
    ListRecord unused;
    unused.mode = 1;
    unused.style = 3;
    unused.leftCommand = 2;
    unused.leftTarget = 1;
    const int32_t placeholder = w.record(unused);

    const int32_t toFrontEnd = w.record(JumpRecord{{10}});
    const int32_t enter = w.record(JumpRecord{{16}});
    const int32_t worldSelect = w.record(JumpRecord{{13}});
    const int32_t intro = w.record(JumpRecord{{14}});
    const BranchRecord branches[] = {
        {N, 10},  // 13 world select back
        {N, 3},   // 14 quit level
        {14, 9},  // 15
        {N, 9},   // 16 start the chosen level
        {14, 15}, // 17 resume the world select
        {4, 5},   // 18 intro not seen yet
        {4, 8},   // 19 resume the intro
        {14, 14}, // 20 level left
        {2, 10},  // 21 resume the level; a failed endless run ends at the front end
    };

    w.listNode(PAUSE, pauseList);                                 // 0
    for (int32_t node = 1; node <= 5; ++node) w.listNode(NONE, placeholder);
    w.jumpNode(LEVEL, toFrontEnd);                                // 6 level screen
    for (int32_t node = 7; node <= 9; ++node) w.jumpNode(NONE, toFrontEnd);
    w.jumpNode(NONE, enter)                                       // 10 hand-over
        .jumpNode(WORLD_SELECT, worldSelect)                      // 11
        .jumpNode(INTRO, intro);                                  // 12
    for (const BranchRecord& b : branches) w.branchNode(NONE, w.record(b));
    w.initialNode(10);
    return w.build();
}

// ---- Texts and commands --------------------------------------------------------------
constexpr size_t kLanguages = 3;  // en, fr, de, as the sample's languages
struct MenuText {
    int32_t id;
    const char* texts[kLanguages];
};
const MenuText kMenuTexts[] = {
    {3, {"Cheat mode on", "Triche activ\u00E9e", "Schummelmodus an"}},
    {62, {"How to play", "Comment jouer", "So wird gespielt"}},
    // The rules as the game plays them: what a shot pops, how each kind of
    // level is won and lost.
    {63, {"Aim the launcher and fire bubbles.\\n"
          "A shot that hits a big bubble of its colour pops it, and every bubble of that colour touching it pops as well.\\n"
          "A small bubble hit by its colour grows big; a shot that hits another colour sticks where it lands.\\n"
          "Pop every bubble to clear a stage: new bubbles may come until enough have popped. A level is done when its stages are.\\n"
          "Where a row of shots shows at the top, a stage lasts until its last shot: pop all you can.\\n"
          "Where popped bubbles fade, any bubble of the shot's colour pops, and its neighbours of that colour fade with it.\\n"
          "A bubble that stays in the danger zone by the launcher for three seconds loses the level.",
          "Visez avec le lanceur et tirez des bulles.\\n"
          "Un tir qui touche une grosse bulle de sa couleur la fait \u00E9clater, avec toutes les bulles de cette couleur qui la touchent.\\n"
          "Une petite bulle touch\u00E9e par sa couleur grossit ; un tir d'une autre couleur reste coll\u00E9 l\u00E0 o\u00F9 il arrive.\\n"
          "\u00C9clatez toutes les bulles pour finir une \u00E9tape : de nouvelles bulles peuvent venir tant qu'il n'en a pas assez \u00E9clat\u00E9. Un niveau est fini quand ses \u00E9tapes le sont.\\n"
          "Quand une rang\u00E9e de tirs s'affiche en haut, une \u00E9tape dure jusqu'au dernier tir : \u00E9clatez-en le plus possible.\\n"
          "Quand les bulles \u00E9clat\u00E9es s'effacent, toute bulle de la couleur du tir \u00E9clate, et ses voisines de cette couleur s'effacent avec elle.\\n"
          "Une bulle qui reste trois secondes dans la zone de danger pr\u00E8s du lanceur fait perdre le niveau.",
          "Ziele mit dem Werfer und schie\u00DFe Blasen.\\n"
          "Ein Schuss, der eine gro\u00DFe Blase seiner Farbe trifft, l\u00E4sst sie platzen, und mit ihr jede Blase dieser Farbe, die sie ber\u00FChrt.\\n"
          "Eine kleine Blase, die ihre Farbe trifft, wird gro\u00DF; ein Schuss einer anderen Farbe bleibt kleben, wo er landet.\\n"
          "Lass alle Blasen platzen, um eine Etappe zu schaffen: neue Blasen k\u00F6nnen kommen, bis genug geplatzt sind. Ein Level ist geschafft, wenn seine Etappen es sind.\\n"
          "Zeigt sich oben eine Reihe Sch\u00FCsse, dauert eine Etappe bis zum letzten Schuss: lass so viele platzen, wie du kannst.\\n"
          "Wo geplatzte Blasen verblassen, platzt jede Blase in der Farbe des Schusses, und ihre Nachbarn dieser Farbe verblassen mit ihr.\\n"
          "Eine Blase, die drei Sekunden in der Gefahrenzone beim Werfer bleibt, kostet das Level."}},
    {64, {"Controls", "Commandes", "Steuerung"}},
    {65, {"4 and 6 or the arrows aim, 5 or Enter fires.\\nThe pointer aims and fires too.\\n"
          "Control swaps the launcher's two colours, where no row of shots shows.\\nEscape opens the menu.",
          "4 et 6 ou les fl\u00E8ches visent, 5 ou Entr\u00E9e tire.\\nLe pointeur vise et tire aussi.\\n"
          "Contr\u00F4le \u00E9change les deux couleurs du lanceur, quand aucune rang\u00E9e de tirs ne s'affiche.\\n\u00C9chap ouvre le menu.",
          "4 und 6 oder die Pfeile zielen, 5 oder Enter schie\u00DFt.\\nDer Zeiger zielt und schie\u00DFt auch.\\n"
          "Steuerung tauscht die zwei Farben des Werfers, wenn keine Reihe Sch\u00FCsse zu sehen ist.\\nEscape \u00F6ffnet das Men\u00FC."}},
    {66, {"Power-ups", "Bonus", "Extras"}},
    {67, {"Some bubbles hold a power-up.\\nHit one with a shot to set it free: the next shot carries it.\\n"
          "Where a row of shots shows, the power-ups come one after another by themselves.",
          "Certaines bulles cachent un bonus.\\nTouchez-en une d'un tir pour le lib\u00E9rer : le tir suivant l'emporte.\\n"
          "Quand une rang\u00E9e de tirs s'affiche, les bonus viennent d'eux-m\u00EAmes, l'un apr\u00E8s l'autre.",
          "Manche Blasen tragen ein Extra.\\nTriff eine mit einem Schuss, um es zu befreien: der n\u00E4chste Schuss tr\u00E4gt es.\\n"
          "Zeigt sich eine Reihe Sch\u00FCsse, kommen die Extras von selbst, eins nach dem anderen."}},
    {68, {"Scoring", "Points", "Punkte"}},
    {69, {"Pops in one chain score the most: the longest chain of a level and its average chain both count.\\n"
          "A level finished before its par time scores five more points for every second left.\\n"
          "Where the power-ups come by themselves, every bubble popped scores 100.\\n"
          "Where popped bubbles fade, the longest chain alone makes the score.\\n"
          "In the endless run, every bubble popped and every bubble of the longest chain score 50.",
          "Les bulles d'une m\u00EAme cha\u00EEne rapportent le plus : la plus longue cha\u00EEne du niveau et sa cha\u00EEne moyenne comptent.\\n"
          "Un niveau fini avant son temps de r\u00E9f\u00E9rence rapporte cinq points de plus par seconde d'avance.\\n"
          "Quand les bonus viennent d'eux-m\u00EAmes, chaque bulle \u00E9clat\u00E9e rapporte 100.\\n"
          "Quand les bulles \u00E9clat\u00E9es s'effacent, seule la plus longue cha\u00EEne fait le score.\\n"
          "Dans la partie sans fin, chaque bulle \u00E9clat\u00E9e et chaque bulle de la plus longue cha\u00EEne rapportent 50.",
          "Blasen einer Kette z\u00E4hlen am meisten: die l\u00E4ngste Kette des Levels und seine mittlere Kette z\u00E4hlen beide.\\n"
          "Ein Level, das vor seiner Richtzeit geschafft ist, bringt f\u00FCnf Punkte mehr f\u00FCr jede \u00FCbrige Sekunde.\\n"
          "Kommen die Extras von selbst, bringt jede geplatzte Blase 100.\\n"
          "Wo geplatzte Blasen verblassen, macht die l\u00E4ngste Kette allein die Punkte.\\n"
          "Im Endlosspiel bringen jede geplatzte Blase und jede Blase der l\u00E4ngsten Kette 50."}},
    {70, {"Credits", "Cr\u00E9dits", "Mitwirkende"}},
    {71, {"Made with the sample content set.", "Fait avec le jeu de contenu d'exemple.", "Gemacht mit dem Beispielinhalt."}},
    {72, {"Tips", "Astuces", "Tipps"}},
    {73, {"Bounce shots off the walls.\\nPlan two colours ahead.", "Faites rebondir vos tirs sur les murs.\\nPr\u00E9voyez deux couleurs d'avance.",
          "Lass Sch\u00FCsse von den W\u00E4nden abprallen.\\nPlane zwei Farben voraus."}},
    {74, {"About", "\u00C0 propos", "\u00DCber"}},
    {75, {"Froth Frolic, a bubble puzzle.", "Froth Frolic, un casse-t\u00EAte de bulles.", "Froth Frolic, ein Blasenr\u00E4tsel."}},
    // First-time hints of the level screen.
    {76, {"Aim with 4 and 6, fire with 5", "Visez avec 4 et 6, tirez avec 5", "Zielen mit 4 und 6, schie\u00DFen mit 5"}},
    {77, {"Careful: the bubbles are close to the line!", "Attention : les bulles approchent de la ligne !",
          "Vorsicht: die Blasen sind nah an der Linie!"}},
    {78, {"Pop a bubble and its neighbours fade away with it", "\u00C9clatez une bulle et ses voisines s'effacent avec elle",
          "Platzt eine Blase, verblassen ihre Nachbarn mit ihr"}},
    {79, {"Few shots: make each power-up count", "Peu de tirs : chaque bonus compte", "Wenige Sch\u00FCsse: nutze jedes Extra"}},
    {80, {"Endless run: the bubbles keep coming, hold out as long as you can",
          "Partie sans fin : les bulles arrivent sans cesse, tenez le plus longtemps possible",
          "Endlosspiel: die Blasen h\u00F6ren nie auf, halte so lange durch wie du kannst"}},
    {81, {"Pop bubbles to hold the big one back", "\u00C9clatez des bulles pour retenir la grosse",
          "Lass Blasen platzen, um die gro\u00DFe aufzuhalten"}},
    {84, {"Select", "Choisir", "W\u00E4hlen"}},
    {85, {"OK", "OK", "OK"}},
    {86, {"Back", "Retour", "Zur\u00FCck"}},
    {87, {"Menu", "Menu", "Men\u00FC"}},
    {88, {"Quit", "Quitter", "Beenden"}},
    {89, {"Skip", "Passer", "\u00DCberspringen"}},
    {90, {"Retry", "Rejouer", "Nochmal"}},
    {91, {"Froth Frolic", "Froth Frolic", "Froth Frolic"}},
    {92, {"Play", "Jouer", "Spielen"}},
    {93, {"Endless", "Sans fin", "Endlos"}},
    {94, {"Options", "Options", "Optionen"}},
    {95, {"Extras", "Extras", "Extras"}},
    {96, {"Quit game", "Quitter le jeu", "Spiel beenden"}},
    {97, {"Volume", "Volume", "Lautst\u00E4rke"}},
    {98, {"Language", "Langue", "Sprache"}},
    {99, {"Full screen", "Plein \u00E9cran", "Vollbild"}},
    {100, {"Off", "Non", "Aus"}},
    {101, {"On", "Oui", "An"}},
    {102, {"Sound?", "Du son ?", "Ton?"}},
    {103, {"Sound on", "Avec le son", "Ton an"}},
    {104, {"Sound off", "Sans le son", "Ton aus"}},
    {105, {"Help", "Aide", "Hilfe"}},
    {106, {"About", "\u00C0 propos", "\u00DCber"}},
    {107, {"More games", "Plus de jeux", "Mehr Spiele"}},
    {108, {"Reset progress?", "Effacer la progression ?", "Fortschritt l\u00F6schen?"}},
    {109, {"Yes", "Oui", "Ja"}},
    {110, {"No", "Non", "Nein"}},
    {111, {"Paused", "Pause", "Pause"}},
    {112, {"Continue", "Continuer", "Weiter"}},
    {113, {"Restart level", "Recommencer le niveau", "Level neu starten"}},
    {114, {"Quit level", "Quitter le niveau", "Level verlassen"}},
    {115, {"Main menu", "Menu principal", "Hauptmen\u00FC"}},
    {116, {"Sound", "Son", "Ton"}},
    {117, {"Vibration", "Vibration", "Vibration"}},
    {124, {"Reset progress", "Effacer la progression", "Fortschritt l\u00F6schen"}},
};

// The icon of the menu command: an image reference to three RGBA bars.
constexpr int32_t MENU_ICON = 0x5D0010;
constexpr int32_t MENU_ICON_SOURCE = 0x5D0011;

// {command, label text, icon, kind}: with these kinds Escape (the left soft
// key) is Back, Menu or Quit and Enter activates and confirms.
const Command kCommands[] = {
    {0, 84, -1, 0},          // Select: first soft key of every menu list
    {1, 85, -1, 1},          // OK: in-play panels
    {2, 86, -1, 2},          // Back: sub-menus, text pages
    {5, 86, -1, 2},          // Back: world select, level strip
    {9, 87, MENU_ICON, 3},   // Menu: level screen, intro
    {13, 88, -1, 2},         // Quit: world choice, failed level
    {14, 89, -1, 1},         // Skip: intro
    {23, 90, -1, 1},         // Retry: failed level
};

std::vector<uint32_t> menuIconPixels() {
    std::vector<uint32_t> px(8 * 7, 0);
    for (int y : {0, 3, 6})
        for (int x = 0; x < 8; ++x) px[size_t(y * 8 + x)] = 0x730F22FFu;
    return px;
}

// ---- Pictures ----------------------------------------------------------------------------
// Pixel sources of the flags and of the first splash, in pack 90 and 91.
constexpr int32_t FLAG_SOURCE_EN = 0x5A0020;
constexpr int32_t FLAG_SOURCE_FR = 0x5A0021;
constexpr int32_t FLAG_SOURCE_DE = 0x5A0022;
constexpr int32_t SPLASH_SOURCE = 0x5B0010;

// A 24 x 16 flag, 0xRRGGBB a pixel.
std::vector<uint32_t> flag(const std::function<uint32_t(int, int)>& colourAt) {
    std::vector<uint32_t> px(24 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) px[size_t(y * 24 + x)] = colourAt(x, y);
    return px;
}

struct Bubble {
    int cx, cy, r;
    uint32_t rgb;
};

uint32_t shade(uint32_t rgb, double f) {
    auto ch = [&](int shift) { return uint32_t(std::clamp(double((rgb >> shift) & 0xFF) * f, 0.0, 255.0)); };
    return ch(16) << 16 | ch(8) << 8 | ch(0);
}

// A picture of shaded bubbles over a vertical gradient, 0xRRGGBB a pixel.
std::vector<uint32_t> bubblePicture(int w, int h, uint32_t top, uint32_t bottom, const std::vector<Bubble>& bubbles) {
    std::vector<uint32_t> px(size_t(w * h));
    for (int y = 0; y < h; ++y) {
        const double t = double(y) / std::max(h - 1, 1);
        const uint32_t row = shade(top, 1.0 - t) + shade(bottom, t);
        for (int x = 0; x < w; ++x) px[size_t(y * w + x)] = row;
    }
    for (const Bubble& b : bubbles)
        for (int y = b.cy - b.r; y <= b.cy + b.r; ++y)
            for (int x = b.cx - b.r; x <= b.cx + b.r; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const double dx = x - b.cx, dy = y - b.cy;
                const double d = std::sqrt(dx * dx + dy * dy) / b.r;
                if (d > 1.0) continue;
                // Lit from the top left: a highlight, then darker toward the rim.
                const double hx = x - (b.cx - b.r / 3.0), hy = y - (b.cy - b.r / 3.0);
                const double glint = std::sqrt(hx * hx + hy * hy) / b.r;
                uint32_t c = shade(b.rgb, 1.15 - 0.45 * d);
                if (glint < 0.25) c = 0xFFFFFF;
                if (d > 0.9) c = shade(b.rgb, 0.45);
                px[size_t(y * w + x)] = c;
            }
    return px;
}

// The launcher under the bubbles: a dark barrel on a round base.
void drawLauncher(std::vector<uint32_t>& px, int w, int h, int cx) {
    for (int y = h - 34; y < h - 8; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x) px[size_t(y * w + x)] = 0x2A2A3A;
    for (int y = h - 14; y < h; ++y)
        for (int x = cx - 14; x <= cx + 14; ++x) {
            const int dx = x - cx, dy = y - (h - 1);
            if (dx * dx + dy * dy <= 14 * 14) px[size_t(y * w + x)] = 0x50506A;
        }
}

std::vector<uint32_t> withAlpha(const std::vector<uint32_t>& rgb) {
    std::vector<uint32_t> out(rgb.size());
    std::transform(rgb.begin(), rgb.end(), out.begin(), [](uint32_t c) { return c << 8 | 0xFF; });
    return out;
}

// Range steps (0x5A0005): frame 0 the bar's base line, 1..5 the steps off,
// 6..10 the steps on, each taller than the one before. The list paints a
// step on at the bottom of the item's text line less 15 and a step off one
// pixel higher, and the drawing point is the hotspot 8 rows down the frame:
// the steps on stand on frame row 22, those off on row 23, so that both
// stand on the text's bottom line and, at 20 pixels at most, stay inside the
// item's row. 20 pixels wide, the fifth step ends within the widget.
lang::Bytes rangeSteps() {
    constexpr int32_t width = 20, heights[] = {8, 11, 14, 17, 20};
    SpriteBuilder bar(0, 8, width, 24);
    bar.frame(100).fillRect(0x606060, 0, 22, width, 1);
    for (bool on : {false, true})
        for (int32_t h : heights) {
            const int32_t y = (on ? 23 : 24) - h;
            bar.frame(100);
            if (on) {
                bar.fillRect(0x3CC84A, 0, y, width, h);
                bar.fillRect(0x8CF096, 1, y + 1, width - 2, 2);
            } else {
                bar.fillRect(0x505A64, 0, y, width, h);
            }
            bar.drawRect(on ? 0x145A1C : 0x9AA4AE, 0, y, width - 1, h - 1);
        }
    return bar.build();
}

void addPictures(ContentSet& set) {
    set.put(ids::RANGE_BAR, rangeSteps());

    set.put(FLAG_SOURCE_EN, rgbSource(24, 16, flag([](int x, int y) {
                                 if (std::abs(x - 11) <= 1 || std::abs(y - 7) <= 1) return 0xC8102Eu;
                                 if (std::abs(x - 11) <= 3 || std::abs(y - 7) <= 3) return 0xFFFFFFu;
                                 return 0x012169u;
                             })));
    set.put(FLAG_SOURCE_FR, rgbSource(24, 16, flag([](int x, int) {
                                 return x < 8 ? 0x0055A4u : x < 16 ? 0xFFFFFFu : 0xEF4135u;
                             })));
    set.put(FLAG_SOURCE_DE, rgbSource(24, 16, flag([](int, int y) {
                                 return y < 5 ? 0x000000u : y < 11 ? 0xDD0000u : 0xFFCE00u;
                             })));
    set.put(ids::FLAG_EN, imageReference(2, 0, FLAG_SOURCE_EN, KIND_RGB));
    set.put(ids::FLAG_FR, imageReference(2, 0, FLAG_SOURCE_FR, KIND_RGB));
    set.put(ids::FLAG_DE, imageReference(2, 0, FLAG_SOURCE_DE, KIND_RGB));

    // First splash: bubbles rising over a launcher, shown twice its size.
    std::vector<uint32_t> first = bubblePicture(160, 100, 0x9BE7FF, 0x2E7DF6,
                                                {{40, 30, 14, 0xFC3754}, {70, 22, 12, 0xFFD200}, {100, 34, 15, 0x3CC84A},
                                                 {128, 24, 11, 0x9B59F6}, {56, 54, 10, 0x2E7DF6}, {90, 58, 9, 0xFC8A37}});
    drawLauncher(first, 160, 100, 80);
    set.put(SPLASH_SOURCE, rgbSource(160, 100, first));
    set.put(ids::FIRST_SPLASH, imageReference(2, 0, SPLASH_SOURCE, KIND_RGB));
    // Second splash: plain PNG bytes, a panel of bubbles.
    std::vector<uint32_t> second = bubblePicture(300, 180, 0xFFF6D8, 0xFFC870,
                                                 {{60, 60, 30, 0x2E7DF6}, {130, 100, 36, 0xFC3754}, {210, 64, 28, 0x3CC84A},
                                                  {250, 130, 22, 0xFFD200}, {40, 140, 18, 0x9B59F6}});
    for (int x = 0; x < 300; ++x)
        for (int y : {0, 1, 178, 179}) second[size_t(y * 300 + x)] = 0x730F22;
    for (int y = 0; y < 180; ++y)
        for (int x : {0, 1, 298, 299}) second[size_t(y * 300 + x)] = 0x730F22;
    set.put(ids::SECOND_SPLASH, rgbaPng(300, 180, withAlpha(second)));
}

// ---- Checks --------------------------------------------------------------------------------
[[noreturn]] void fail(const std::string& what) { throw lang::IllegalStateException("sample menus: " + what); }

// Builds every list of a description and notes the texts and soft-key
// commands it asks for.
class NotingHandler final : public frontend::MenuHandler {
public:
    std::set<int32_t> texts;
    std::set<int32_t> commands;

    void onPause() override {}
    int32_t getGroupLoadSteps(int32_t) override { return 0; }
    void unloadGroup(int32_t) override {}
    bool testCondition(int32_t) override { return false; }
    void doAction(int32_t, int32_t) override {}
    bool isGroupPartOf(int32_t, int32_t) override { return false; }
    Text getItemText(int32_t, int32_t textId, int32_t) override {
        if (textId >= 0) texts.insert(textId);
        return std::nullopt;
    }
    void keyEvent(int32_t, int32_t, int32_t) override {}
    void pointerEvent(int32_t, int32_t, int32_t, int32_t) override {}
    void screenEntered(int32_t, int32_t, const ListRef&) override {}
    void listBuilt(int32_t, const ListRef&) override {}
    int32_t updateScreen(int32_t, const ListRef&, int32_t) override { return -1; }
    void listPhase(int32_t, const ListRef&, int32_t) override {}
    void configureList(int32_t, const ListRef&, int32_t, int32_t, int32_t) override {}
    void addItem(int32_t, const ListRef&, int32_t, int32_t, Text, Player, Icons, int32_t) override {}
    void addRangeItem(int32_t, const ListRef&, int32_t, Text, Player, Icons, int32_t, int32_t, int32_t) override {}
    void addChoiceItem(int32_t, const ListRef&, int32_t, Text, Player, Icons, std::vector<Text>, Player, Icons,
                       int32_t) override {}
    void setTitle(int32_t, const ListRef&, Text, Player, int32_t) override {}
    void setTitleImage(int32_t, const ListRef&, Text, ImageRef, int32_t) override {}
    void paintScreen(int32_t, lcdui::Graphics&) override {}
    void paintList(int32_t, lcdui::Graphics&, const ListRef&) override {}
    void setListStyle(const ListRef&, int32_t) override {}
    void setListSoftKey(const ListRef&, int32_t command, int32_t) override {
        if (command != -1) commands.insert(command);
    }
    void paintLoading(lcdui::Graphics&, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void loadingChanged(bool) override {}
    int32_t getScreenLoadSteps(int32_t) override { return 0; }
    bool isScreenEnabled(int32_t) override { return true; }
    void loadGroupStep(int32_t, int32_t) override {}
    int32_t getPrepareShare(int32_t) override { return 0; }
    bool isInHistory(int32_t) override { return true; }
    void loadScreenStep(int32_t, int32_t) override {}
    void screenLeaving(int32_t, int32_t) override {}
};

struct Kinds {
    int32_t maxLists;
    std::vector<int32_t> jumps, branches;
};

void checkDescription(int32_t id, const Kinds& kinds, NotingHandler& noted) {
    const auto bytes = kit::ToolkitCanvas::getResource(id);
    const std::string name = "menu " + std::to_string(id);
    frontend::MenuEngine engine(bytes, noted, name);
    if (engine.listScreenCount > kinds.maxLists)
        fail(name + " has " + std::to_string(engine.listScreenCount) + " list screens");
    for (int32_t node : kinds.jumps)
        if (node < engine.jumpNodeBase || node >= engine.branchNodeBase) fail(name + ": node " + std::to_string(node) + " is no jump node");
    for (int32_t node : kinds.branches)
        if (node < engine.branchNodeBase || node >= int32_t(engine.nodeGroups.size()))
            fail(name + ": node " + std::to_string(node) + " is no branch node");
    for (int32_t s = 0; s < engine.listScreenCount; ++s) engine.buildList(s);
}

// A list record's item count, title text and title image id.
struct RecordHead {
    int32_t count, title, titleImage;
};
RecordHead recordHead(const lang::Bytes& d, int32_t offset) {
    const uint8_t* p = d.data() + offset;
    return {lang::sbyte(p[0]), kit::bigEndianInt(p + 4), kit::bigEndianInt(p + 8)};
}

}  // namespace

lang::Bytes frontEndMenu() { return buildFrontEndMenu(); }
lang::Bytes inGameMenu() { return buildInGameMenu(); }

void addSampleMenus(ContentSet& set) {
    set.put(ids::FRONT_END_MENU, buildFrontEndMenu());
    set.put(ids::IN_GAME_MENU, buildInGameMenu());
    for (int32_t lang = 0; lang < int32_t(kLanguages); ++lang)
        for (const MenuText& row : kMenuTexts) set.putText(lang, row.id, row.texts[lang]);
    set.put(MENU_ICON_SOURCE, rgbaSource(8, 7, menuIconPixels()));
    set.put(MENU_ICON, imageReference(1, 0, MENU_ICON_SOURCE, KIND_RGBA));
    set.put(ids::COMMAND_TABLE, commandTable(std::vector<Command>(std::begin(kCommands), std::end(kCommands))));
    addPictures(set);
}

void checkSampleMenus() {
    using kit::ToolkitCanvas;
    NotingHandler noted;
    checkDescription(ids::FRONT_END_MENU, {17, {17, 18, 21, 26}, {27, 28, 29}}, noted);
    checkDescription(ids::IN_GAME_MENU, {6, {6, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21}}, noted);

    // The fixed text pages and the language lists of the front end are
    // filled by its handler: no items of their own, the pages no title.
    const auto front = ToolkitCanvas::getResource(ids::FRONT_END_MENU);
    const frontend::MenuEngine::Header header = frontend::MenuEngine::validateMenu(*front, "front end");
    for (int32_t node : {3, 4, 6, 9, 10, 11, 12, 13, 14}) {
        const RecordHead r = recordHead(*front, header.offsets[size_t(node)]);
        if (r.count > 0) fail("front-end node " + std::to_string(node) + " has items of its own");
        if (node != 3 && node != 4 && (r.title != -1 || r.titleImage != -1))
            fail("front-end page " + std::to_string(node) + " has a title");
    }

    std::set<int32_t> commands = noted.commands;
    commands.insert({0, 1, 2, 5, 9, 13, 14, 23});
    std::set<int32_t> texts = noted.texts;
    for (const MenuText& row : kMenuTexts) texts.insert(row.id);
    texts.insert(83);
    const auto table = readCommandTable(*ToolkitCanvas::getResource(ids::COMMAND_TABLE));
    for (int32_t c : commands) {
        auto entry = std::find_if(table.begin(), table.end(), [c](const CommandEntry& e) { return e.command == c; });
        if (entry == table.end()) fail("command " + std::to_string(c) + " is not in the command table");
        if (entry->labelTextId < 0) fail("command " + std::to_string(c) + " has no label");
        texts.insert(entry->labelTextId);
    }
    for (int32_t k = 0; k < int32_t(ToolkitCanvas::getLanguages().size()); ++k) {
        ToolkitCanvas::setLanguage(k);
        for (int32_t t : texts)
            if (!ToolkitCanvas::getString(t)) fail("language " + std::to_string(k) + " lacks text " + std::to_string(t));
    }

    // Frames 1..5 and 6..10 of the range steps are drawn.
    if (kit::ImageFactory::loadImage(ids::RANGE_BAR, true)->at(4) < 11) fail("the range steps have fewer than 11 frames");
    for (int32_t id : {ids::FLAG_EN, ids::FLAG_FR, ids::FLAG_DE, ids::FIRST_SPLASH})
        if (!kit::ImageFactory::loadImageVariant(id, 0, 0x10000)) fail("no image of " + std::to_string(id));
    const auto bytes = ToolkitCanvas::getResource(ids::SECOND_SPLASH);
    if (!lcdui::Image::createImage(*bytes, 0, int(bytes->size()))) fail("the second splash is no PNG");
}

}  // namespace content
