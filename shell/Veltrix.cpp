// Program entry.
#include "core/CommonUnit.h"

int main() {
    return 0;
}
