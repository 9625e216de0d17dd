// The four drills: one turn of num_cards flash cards each, with counting circles for adding
// and taking away.
#include "app/progress/session.h"
#include "app/sumbuddy.h"
#include "host.h"
#include "pc/dos.h"

namespace {

// What sets the drills apart.
struct DrillFace {
    char sign;  // the operator sign before the second operand (a code page 437 byte)
    bool circles;
    int16_t circle_op;  // 1: the second operand's circles red
    int16_t wipe_x;     // the child's digits are wiped from here after a wrong answer
    int16_t answer_x;   // where the correct answer goes
};

const DrillFace& face_of(Drill drill) {
    static const DrillFace faces[] = {
        {'+', true, 0, 45, 125},
        {'-', true, 1, 45, 125},
        {'X', false, 0, 33, 125},
        {'\xF6', false, 0, 45, 120},  // 0xF6: the division sign of code page 437
    };
    return faces[static_cast<int>(drill)];
}

// The correct result in green after a wrong answer: one digit in the second character cell.
void show_correct_result(Drill drill, int16_t result) {
    const DrillFace& face = face_of(drill);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(face.wipe_x, 251, 327, 327);
    setcolor(GREEN);
    if (result >= 100 && drill == Drill::multiplication)
        gprintxy(50, 335, "%d", result);
    else if (result >= 10)
        gprintxy(face.answer_x, 335, "%d", result);
    else
        gprintxy(face.answer_x, 335, " %d", result);
    setcolor(BLACK);
    delay(2000);
}

// Centres of the counting circles: up to six in a row, 50 pixels apart.
void draw_circle_rows(int count, int first_row_y, int border) {
    for (int k = 0; k < count; ++k) {
        const int cx = 360 + 50 * (k < 6 ? k : k - 6);
        const int cy = k < 6 ? first_row_y : first_row_y + 50;
        circle(cx, cy, 20);
        floodfill(cx, cy, border);
    }
}

}  // namespace

void draw_operands(Drill drill, int16_t* a, int16_t* b) {
    if (drill == Drill::division) {
        do {
            *a = static_cast<int16_t>(random(max_num + 1));
            *b = static_cast<int16_t>(random(max_num + 1));
        } while (*b == 0 || *a % *b != 0);
        return;
    }
    *a = static_cast<int16_t>(random(max_num + 1));
    *b = table == -1 ? static_cast<int16_t>(random(max_num + 1)) : table;
    if (drill == Drill::subtraction && *a < *b) {
        const int16_t larger = *b;
        *b = *a;
        *a = larger;
    }
}

int16_t correct_result(Drill drill, int16_t a, int16_t b) {
    switch (drill) {
        case Drill::addition:
            return static_cast<int16_t>(a + b);
        case Drill::subtraction:
            return static_cast<int16_t>(a - b);
        case Drill::multiplication:
            return static_cast<int16_t>(a * b);
        case Drill::division:
            return static_cast<int16_t>(a / b);
    }
    return 0;
}

void draw_circles(int top, int count, int op) {
    const int saved_color = getcolor();
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    if (top != 0) {
        draw_circle_rows(count, 50, GREEN);
    } else {
        if (op == 1) {
            setcolor(RED);
            setfillstyle(SOLID_FILL, RED);
        }
        draw_circle_rows(count, 170, op == 1 ? RED : GREEN);
    }
    setcolor(saved_color);
}

void run_drill(Drill drill) {
    const DrillFace& face = face_of(drill);
    // A child's record, when one is kept (progress/session.h); else these calls do nothing.
    const auto op = static_cast<progress::Operation>(static_cast<int16_t>(drill));
    const progress::Settings settings{num_cards, table, max_num};
    setup_card();
    progress::turn_started(op, settings);
    for (int card = 0; card < num_cards; ++card) {
        int16_t a = 0;
        int16_t b = 0;
        if (!progress::practice_card(op, settings, &a, &b)) draw_operands(drill, &a, &b);

        setfillstyle(SOLID_FILL, YELLOW);
        bar(33, 33, 327, 327);
        setcolor(BLACK);
        gprintxy(145, 115, "%s", numbers[a]);
        // The sign as the code page in force draws it (0xF6 is a letter in some).
        gprintxy(50, 220, "%c%s", toolkit::drawn_symbol(static_cast<uint8_t>(face.sign)),
                 numbers[b]);
        gprintxy(50, 250, "___");
        if (face.circles) {
            draw_circles(1, a, face.circle_op);
            draw_circles(0, b, face.circle_op);
        }

        const int16_t result = correct_result(drill, a, b);
        const uint64_t drawn_us = host::installed().now_us();
        const int r = get_answer(result);
        if (progress::session_active()) {
            const uint64_t answer_us = last_answer.last_press_us - drawn_us;
            progress::card_answered(op, a, b, result, last_answer.digits, r == 1,
                                    static_cast<int32_t>(answer_us / 1000), settings);
        }
        make_sound(r);
        if (r == 0) show_correct_result(drill, result);

        if (face.circles) {
            setfillstyle(SOLID_FILL, LIGHTGRAY);
            bar(333, 30, getmaxx(), 350);
        }
    }
    progress::turn_ended();
    shutdown_card();
}

void addition() {
    run_drill(Drill::addition);
}
void subtraction() {
    run_drill(Drill::subtraction);
}
void multiplication() {
    run_drill(Drill::multiplication);
}
void division() {
    run_drill(Drill::division);
}
