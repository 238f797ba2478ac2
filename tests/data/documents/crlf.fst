>  Test clone 1 (partial)
ACGTACGTAC GTACGTACGT
ttggccaaNN

