#pragma once

// Every beep of the program goes through here so that tests can count them.
void beep();
int beepCount();
void resetBeepCount();
