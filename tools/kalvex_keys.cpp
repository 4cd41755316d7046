// kalvex-keys: the headless key driver.
int main() { return 0; }
