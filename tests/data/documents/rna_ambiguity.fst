>RNA with ambiguity letters
ACGTNNNNNRYKMSUUacgu
