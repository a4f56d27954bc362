#include <cstdio>
int main() { std::puts("siegeroads"); return 0; }
