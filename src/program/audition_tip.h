#pragma once

class MainWindow;

// show_audition_tip: while the mouse moves over 异形框2 ("试听"), the balloon
// says what the button does.
void wire_audition_tip(MainWindow& window);
