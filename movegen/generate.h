// The engine's only move generator: pseudo-legal moves with their two ordering keys,
// scored from the opponent's attack sets that the last evaluate() (in the search) or
// computeAttackSets() left behind.
#pragma once

namespace movegen {

// Captures, promotions and en passant; starts a new list.
void generateCaptures(int ply);
// Non-promoting pawn advances, castling, quiet piece and king moves; appends.
void generateQuietMoves(int ply);
// Castling and en passant, as the two generators above write them; starts a new list.
void generateSpecialMoves(int ply);
// Moves of a side in check; starts a new list.
void generateEvasions(int ply);
// computeAttackSets(), then evasions when in check, else captures followed by quiet
// moves. (The generator only ever needed the evaluation for those attack sets.)
void generateMoves(int ply);

}  // namespace movegen
