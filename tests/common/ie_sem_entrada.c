/* A library that loads but lacks the check's entry. */
int OutraFuncao(void) {
    return 0;
}
