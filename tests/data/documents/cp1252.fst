>5 µM at 60°
ACGTACGT
