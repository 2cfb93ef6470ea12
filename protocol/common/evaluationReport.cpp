/*
 * Prints one line for each colour and then the score; in the arrays of terms, index 0 is White and
 * 1 Black.
 */
#include "protocol/common/evaluationReport.h"

#include <cstdio>

namespace protocol {

void printEvaluationTerms(const game::EvaluationTerms& terms) {
    const char* names[2] = {"white", "black"};
    for (int i = 0; i < 2; ++i) {
        std::printf("%s material %i pst %i bonus %i\n", names[i], terms.material[i], terms.pieceSquares[i],
                    terms.bonus[i]);
    }
    std::printf("score %i\n", terms.score);
}

}  // namespace protocol
