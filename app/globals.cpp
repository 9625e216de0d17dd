// The program's global objects and settings. They live in this one file so that they are
// constructed in this order before main and destroyed in the reverse order after it.
#include "app/sumbuddy.h"

char filemenuarray[80][10];
char optionmenuarray[80][10];
Gmenu filemenu;
Gmenu optionmenu;
Gmenubutton filemenubutton;
Gmenubutton optionmenubutton;
Icon icons[10];
int16_t num_cards;
int16_t max_num;
int16_t table = -1;
textsettingstype old;
int16_t oldcolor;
int16_t total_right;
AnswerTaken last_answer;
const char numbers[13][3] = {" 0", " 1", " 2", " 3", " 4", " 5", " 6",
                             " 7", " 8", " 9", "10", "11", "12"};
const char digits[10][2] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char icon_names[10][6] = {"zero", "one", "two",   "three", "four",
                                "five", "six", "seven", "eight", "nine"};
Icon launchadd;
Icon launchsub;
Icon launchmult;
Icon launchdiv;
const char launchnames[4][9] = {"plus", "minus", "multiply", "divide"};
