#include "shell/console.h"

int main() {
    tarn::runConsole();
    return 0;
}
