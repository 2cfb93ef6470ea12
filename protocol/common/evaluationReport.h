// The evaluation listing that both protocols print for "eval".
#pragma once

#include "game/session.h"

namespace protocol {

// "white material M pst P bonus B", the same for black, then "score S".
void printEvaluationTerms(const game::EvaluationTerms& terms);

}  // namespace protocol
